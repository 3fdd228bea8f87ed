// The dispatch table of the statement loop: StatementCode to statement compiler.
#pragma once

#include "compile/context.h"

namespace vorn {

// What pass 2 does at a statement that pass 1 compiled without a report: a
// column of every dispatch row, so that no statement is reused by default.
enum class PassTwo : bool {
    // Takes pass 1's instruction: the compiler reads nothing but the statement's
    // text and the options, so pass 2 would compile the same instruction.
    reuse,
    // Runs the compiler again: it keeps or reads what pass 1 records for pass 2
    // (labels, IF/ELSE/WHILE, the PLC start) or the instruction counter.
    compile_again,
};

struct DispatchEntry {
    StatementCompiler compiler = nullptr;
    int argument = 0;
    StatementCompiler pass_1_compiler = nullptr;  // nullptr: pass 1 runs `compiler` too
    PassTwo pass_two = PassTwo::compile_again;
};

// The entry for a token kind; a kind without its own entry gets the rule that
// refuses the statement with "Syntax error".
const DispatchEntry& dispatch_entry(TokenKind token_kind);

}  // namespace vorn
