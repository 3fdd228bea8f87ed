#include "driver/dispatch.h"

#include <array>

#include "compile/refusal.h"
#include "lex/keywords.h"
#include "motion/compilers.h"
#include "stmt/arith_compilers.h"
#include "stmt/structure_compilers.h"

namespace vorn {
namespace {

// Anything that cannot start a statement: numbers, strings, punctuation, operand
// and function words, "and", "or", "lookahead", a label reference.
void refuse_statement(Context& context, int) { refuse_here(context.scanner, Message::SYNTAX_ERROR); }

// End of input, or a token the scanner already refused.
void compile_nothing(Context&, int) {}

// "ac_ind", "brushless_dc", "dc", "on", "off": words of the language that start no statement.
void refuse_reserved_word(Context& context, int) { refuse_token(context.scanner, Message::SYNTAX_ERROR); }

// "#include" and "#define" lines stay in the prepared program; the rest of the line is passed over.
void pass_over_directive(Context& context, int) { context.scanner.skip_line(); }

using DispatchTable = std::array<DispatchEntry, static_cast<size_t>(highest_statement_code) + 1>;

constexpr DispatchTable make_dispatch_table() {
    DispatchTable table{};
    for (DispatchEntry& entry : table) entry = {&refuse_statement, 0, nullptr};
    auto set = [&](TokenKind code, StatementCompiler compiler, int argument, StatementCompiler pass_1,
                   bool depends_on_pass = false) {
        table[static_cast<size_t>(code)] = {compiler, argument, pass_1, depends_on_pass || pass_1 != nullptr};
    };
    using enum TokenKind;
    set(END_OF_FILE, &compile_nothing, 0, nullptr);
    set(ERROR, &compile_nothing, 0, nullptr);
    for (TokenKind word : {AC_IND, BRUSHLESS_DC, DC, ON, OFF}) set(word, &refuse_reserved_word, 0, nullptr);
    set(INCLUDE_DIRECTIVE, &pass_over_directive, 0, nullptr);
    set(DEFINE_DIRECTIVE, &pass_over_directive, 0, nullptr);
#define STATEMENT(code, compiler, argument, pass_1_compiler) set(code, &compiler, argument, pass_1_compiler);
#define PASS_DEPENDENT_STATEMENT(code, compiler, argument, pass_1_compiler) \
    set(code, &compiler, argument, pass_1_compiler, true);
#define STATEMENT_RANGE(first, last, compiler, pass_1_compiler)       \
    for (int offset = 0; offset <= kind_offset(last, first); ++offset) \
        set(kind_at(first, offset), &compiler, offset, pass_1_compiler);
#include "motion/statements.def"
#include "stmt/arith_statements.def"
#include "stmt/structure_statements.def"
#undef STATEMENT
#undef PASS_DEPENDENT_STATEMENT
#undef STATEMENT_RANGE
    return table;
}

constexpr DispatchTable dispatch_table = make_dispatch_table();
constexpr DispatchEntry refused_statement{&refuse_statement, 0, nullptr};

}  // namespace

const DispatchEntry& dispatch_entry(TokenKind token_kind) {
    if (token_kind < TokenKind::NONE || token_kind > highest_statement_code) return refused_statement;
    return dispatch_table[static_cast<size_t>(token_kind)];
}

}  // namespace vorn
