// Token kinds. Punctuation and literals use 2 to 18 and 32 to 34; a keyword's
// token kind is its StatementCode (19 to 414); program labels are 355 and 356.
#pragma once

namespace vorn {

enum TokenKind : int {
    NUMBER = 2,
    STRING = 3,
    COMMA = 4,
    LPAREN = 5,
    RPAREN = 6,
    MINUS = 7,
    PLUS = 8,
    EQUAL = 9,
    SLASH = 10,
    GT = 11,  // the relational kinds GT .. NE are consecutive: kind - GT is the operator number
    LT = 12,
    EQ = 13,
    GE = 14,
    LE = 15,
    NE = 16,
    END_OF_FILE = 17,
    ERROR = 18,
    AMP = 32,
    BAR = 33,
    TILDE = 34,
    LABEL_DEF = 355,
    LABEL_REF = 356,
};

}  // namespace vorn
