#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lex/char_classes.h"
#include "lex/keywords.h"
#include "lex/scanner_harness.h"

namespace vorn {
namespace {

using testing::ScannerHarness;
using enum TokenKind;

TEST(Keywords, FindsWordsOfBothGroupsAndNothingElse) {
    // The StatementCodes as the language numbers them; 0: no keyword.
    const std::pair<std::string, int> cases[] = {
        {"if", 21},        {"var128", 260},  {"inp8_reg", 127},  {"stop_all_m_program", 359},
        {"kilim", 290},    {"kilimit", 290}, {"relmove", 334},   {"rel_axmove_slave", 334},
        {"lookahead", 323}, {"pi", 414},     {"var129", 0},      {"var01", 0},
        {"If", 0},  // the lookup copy is lowercased before
        {"", 0},           {std::string(21, 'a'), 0},
    };
    for (const auto& [word, code] : cases) EXPECT_EQ(static_cast<int>(find_keyword(word)), code) << word;
    EXPECT_EQ(keyword_word(OUTP_ON), "outp_on");
    EXPECT_EQ(keyword_word(KILIM), "kilim");
}

TEST(Keywords, FindEveryWordOfTheTableAndNoNearMiss) {
    std::set<std::string_view> words;
    for (const Keyword& keyword : all_keywords()) words.insert(keyword.word);
    for (const Keyword& keyword : all_keywords()) {
        EXPECT_EQ(find_keyword(keyword.word), keyword.statement_code) << keyword.word;
        // The same length and hash bucket often, one byte off: first, middle, last.
        for (size_t at : {size_t{0}, keyword.word.size() / 2, keyword.word.size() - 1}) {
            std::string miss(keyword.word);
            miss[at] = miss[at] == 'q' ? 'z' : 'q';
            if (!words.contains(miss)) {
                EXPECT_EQ(find_keyword(miss), NONE) << miss;
            }
        }
    }
}

struct TokenCase {
    const char* text;
    std::vector<TokenKind> kinds;
};

TEST(Scanner, CutsTextIntoTokenKinds) {
    const TokenCase cases[] = {
        {"IF If if", {IF, IF, IF, END_OF_FILE}},
        {"whilE var1A if", {WHILE, ERROR, IF, END_OF_FILE}},  // capitals after a lower-case start
        {"delay", {DELAY, END_OF_FILE}},                     // at the end of the program, without its newline
        {"== => =< = >", {EQ, GE, LE, EQUAL, GT, END_OF_FILE}},
        {"a=-5", {ERROR, EQUAL, NUMBER, END_OF_FILE}},  // "a" is no keyword
        {"var1=-5", {VAR1, EQUAL, NUMBER, END_OF_FILE}},
        {"-var1", {MINUS, VAR1, END_OF_FILE}},
        {"< <= > >= != & | ~ ( ) , + /", {LT, LE, GT, GE, NE, AMP, BAR, TILDE, LPAREN, RPAREN, COMMA, PLUS, SLASH, END_OF_FILE}},
        {"main:", {LABEL_DEF, END_OF_FILE}},
        {"start:", {START, ERROR, END_OF_FILE}},
        {"if ; comment\n  wend", {IF, WEND, END_OF_FILE}},
        {"delay ;c", {DELAY, END_OF_FILE}},
        {"\"text\" \"\"", {STRING, STRING, END_OF_FILE}},
        {"\"open\nif", {ERROR, IF, END_OF_FILE}},
        {"if\x7f" "while", {IF, END_OF_FILE}},
        {"$ if", {ERROR, IF, END_OF_FILE}},
        {"! if", {ERROR, IF, END_OF_FILE}},
        {"- 5", {ERROR, NUMBER, END_OF_FILE}},
        {"#include", {INCLUDE_DIRECTIVE, END_OF_FILE}},
        {"if\r\n", {IF, ERROR, END_OF_FILE}},  // a carriage return is no blank
    };
    for (const TokenCase& c : cases) EXPECT_EQ(ScannerHarness(c.text).kinds(), c.kinds) << c.text;
}

TEST(Scanner, KeepsTheCaseOfTheTokenTextAndLowercasesTheLookupCopy) {
    ScannerHarness h("WhIle Main:");
    h.scanner.next_token();
    EXPECT_EQ(h.scanner.text, "WhIle");
    EXPECT_EQ(h.scanner.word, "while");
    h.scanner.next_token();
    EXPECT_EQ(h.scanner.kind, LABEL_DEF);
    EXPECT_EQ(h.scanner.text, "Main:");
    EXPECT_EQ(h.scanner.word, "main");
}

TEST(Scanner, ExpandsTabsToMultiplesOfEight) {
    ScannerHarness h("\tx");
    EXPECT_EQ(h.scanner.current, ' ');
    EXPECT_EQ(h.scanner.column, 8);
    h.scanner.next_char();
    EXPECT_EQ(h.scanner.current, 'x');
    EXPECT_EQ(h.scanner.column, 9);
}

// Blanks, TABs and line ends between tokens move the column as read one by one.
TEST(Scanner, ColumnsAfterRunsOfBlanks) {
    struct Case {
        const char* text;
        int32_t column;  // of the second token's last character
        int32_t line;
    } cases[] = {{"a     b", 7, 1}, {"a  \t  b", 11, 1}, {"a \t\t b", 18, 1},
                 {"a   \n    b", 5, 2}, {"a    \n\n  \t b", 10, 3},
                 // one blank, then the token or what is passed over after it
                 {"a b", 3, 1}, {"a \tb", 9, 1}, {"a ; c\n b", 2, 2}, {"a \n b", 2, 2},
                 // runs longer than eight
                 {"a            b", 14, 1}, {"a          \t b", 18, 1}, {"a         \n         b", 10, 2},
                 {"a                   ", 20, 1}};
    for (const Case& c : cases) {
        ScannerHarness h(c.text);
        h.scanner.next_token();
        h.scanner.next_token();
        EXPECT_EQ(h.scanner.column, c.column) << c.text;
        EXPECT_EQ(h.scanner.source_line_number, c.line) << c.text;
    }
}

TEST(Scanner, ResolvesLabelReferencesOnlyInReferenceModeAgainstKnownLabels) {
    ScannerHarness h("Axis_Home axis_home other");
    h.scanner.label_names = {"main", "axis_home"};
    h.scanner.label_reference_mode = true;
    h.scanner.next_token();
    EXPECT_EQ(h.scanner.kind, LABEL_REF);
    EXPECT_EQ(h.scanner.found_label, 1);
    h.scanner.label_reference_mode = false;
    h.scanner.next_token();
    EXPECT_EQ(h.scanner.kind, ERROR);
}

TEST(Scanner, SkipLineDiscardsTheLineOfTheLookAhead) {
    ScannerHarness h("if (\nwend while\nendif");
    h.scanner.next_token();  // if
    h.scanner.next_token();  // (
    h.scanner.next_token();  // wend: the look-ahead is now on line 2
    h.scanner.skip_line();
    h.scanner.next_token();
    EXPECT_EQ(h.scanner.kind, ENDIF);
}

TEST(Scanner, ReadsLinesAsPiecesOfAtMost255CharactersAndStopsAtZeroBytes) {
    std::string text = std::string(300, ' ') + "if\nwh" + std::string(1, '\0') + "xx\nwend\n";
    ScannerHarness h(text);
    // The zero byte also cut off the newline, so "wh" runs on into the next line;
    // the listing still shows each line whole.
    EXPECT_EQ(h.kinds(), (std::vector<TokenKind>{IF, ERROR, END_OF_FILE}));
    EXPECT_EQ(h.scanner.word, "whwend");
    EXPECT_EQ(h.scanner.source_line_number, 4);
    EXPECT_NE(h.listing.text().find("   2    0: " + std::string(45, ' ') + "if\n   3    0: wh\n   4    0: wend\n"),
              std::string::npos);
}

// Each zero byte cuts only the line it stands in: a second one in the same line
// changes nothing, and the lines between two cut ones are read whole.
TEST(Scanner, EachZeroByteCutsOnlyItsOwnLine) {
    const std::string zero(1, '\0');
    ScannerHarness h("if " + zero + "x" + zero + "y\nwend\nelse " + zero + "z\nendif\n");
    EXPECT_EQ(h.kinds(), (std::vector<TokenKind>{IF, WEND, ELSE, ENDIF, END_OF_FILE}));
    EXPECT_NE(h.listing.text().find("   1    0: if \n   2    0: wend\n   3    0: else \n   4    0: endif\n"),
              std::string::npos);
}

// A pass over the program a keeping pass read takes each piece at its kept
// size and reads what a pass that searched the pieces reads: long lines cut
// into pieces, lines cut by a zero byte, a last line without its newline.
TEST(Scanner, APassOverKeptPieceSizesReadsWhatASearchingPassReads) {
    const std::string zero(1, '\0');
    for (const std::string& text : {std::string(300, ' ') + "if\nwh" + zero + "xx\nwend\n",
                                    "if " + zero + "x" + zero + "y\nwend\nelse " + zero + "z\nendif",
                                    std::string(600, 'a') + "\n" + zero + "\nwend", std::string()}) {
        ScannerHarness searching(text), kept(text);
        kept.scanner.echo = false;
        kept.scanner.keep_piece_sizes(true);
        kept.scanner.start(kept.program);
        kept.scanner.next_char();
        (void)kept.kinds();
        kept.scanner.keep_piece_sizes(false);
        kept.scanner.echo = true;
        for (ScannerHarness* h : {&searching, &kept}) {
            h->listing.restart();
            h->scanner.start(h->program);
            h->scanner.next_char();
        }
        EXPECT_EQ(kept.kinds(), searching.kinds()) << text;
        EXPECT_EQ(kept.scanner.word, searching.scanner.word) << text;
        EXPECT_EQ(kept.scanner.source_line_number, searching.scanner.source_line_number) << text;
        EXPECT_EQ(kept.listing.text(), searching.listing.text()) << text;
    }
}

TEST(Scanner, AWordCutAtTheEndOfAPieceGoesOnInTheNextPiece) {
    // The first piece ends after "wait_", 255 characters in; TABs count to the next multiple of 8.
    ScannerHarness h(std::string(1, '\t') + std::string(249, ' ') + "wait_until\t(");
    h.scanner.next_token();
    EXPECT_EQ(h.scanner.kind, WAIT_UNTIL);
    EXPECT_EQ(h.scanner.text, "wait_until");
    EXPECT_EQ(h.scanner.source_line_number, 2);
    EXPECT_EQ(h.scanner.column, 8);  // the TAB after "until"
    h.scanner.next_token();
    EXPECT_EQ(h.scanner.kind, LPAREN);
}

TEST(Scanner, ErrorReportsPointAtTheTokenOrTheCurrentPosition) {
    ScannerHarness h("   $\n");
    h.scanner.next_token();
    // "$" is column 4, the look-ahead when it was reported: width 13, the caret under column 3.
    EXPECT_EQ(h.listing.text(), "   1    0:    $\n" + std::string(13, ' ') + "^\n ***ERROR: Invalid identifier.\n\n");
    EXPECT_EQ(h.log, "        $\n" + std::string(7, ' ') +
                         "^\n ***ERROR: Invalid identifier.\n\n----------------------------------\n\n");
}

}  // namespace
}  // namespace vorn
