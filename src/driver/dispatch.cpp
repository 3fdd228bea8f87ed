#include "driver/dispatch.h"

#include <array>
#include <cstddef>
#include <type_traits>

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
    for (DispatchEntry& entry : table) entry = {&refuse_statement, 0, nullptr, PassTwo::compile_again};
    // `pass_1` is nullptr or a compiler, told apart by its type: the address of a
    // function is not a constant every build can compare.
    auto set = [&](TokenKind code, StatementCompiler compiler, int argument, auto pass_1, PassTwo pass_two) {
        // A pass-1 compiler of its own records for pass 2: such a row cannot be reused.
        if constexpr (!std::is_same_v<decltype(pass_1), std::nullptr_t>)
            if (pass_two == PassTwo::reuse) throw "a row with a pass-1 compiler is compiled again";
        table[static_cast<size_t>(code)] = {compiler, argument, pass_1, pass_two};
    };
    using enum TokenKind;
    using enum PassTwo;
    // Refused or passed-over statements leave no instruction to reuse.
    set(END_OF_FILE, &compile_nothing, 0, nullptr, compile_again);
    set(ERROR, &compile_nothing, 0, nullptr, compile_again);
    for (TokenKind word : {AC_IND, BRUSHLESS_DC, DC, ON, OFF})
        set(word, &refuse_reserved_word, 0, nullptr, compile_again);
    set(INCLUDE_DIRECTIVE, &pass_over_directive, 0, nullptr, compile_again);
    set(DEFINE_DIRECTIVE, &pass_over_directive, 0, nullptr, compile_again);
#define STATEMENT(code, compiler, argument, pass_1_compiler, pass_two) \
    set(code, &compiler, argument, pass_1_compiler, pass_two);
#define STATEMENT_RANGE(first, last, compiler, pass_1_compiler, pass_two) \
    for (int offset = 0; offset <= kind_offset(last, first); ++offset)     \
        set(kind_at(first, offset), &compiler, offset, pass_1_compiler, pass_two);
#include "motion/statements.def"
#include "stmt/arith_statements.def"
#include "stmt/structure_statements.def"
#undef STATEMENT
#undef STATEMENT_RANGE
    return table;
}

constexpr DispatchTable dispatch_table = make_dispatch_table();
constexpr DispatchEntry refused_statement{&refuse_statement, 0, nullptr, PassTwo::compile_again};

}  // namespace

const DispatchEntry& dispatch_entry(TokenKind token_kind) {
    if (token_kind < TokenKind::NONE || token_kind > highest_statement_code) return refused_statement;
    return dispatch_table[static_cast<size_t>(token_kind)];
}

}  // namespace vorn
