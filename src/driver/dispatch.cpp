#include "driver/dispatch.h"

#include <array>

#include "motion/compilers.h"
#include "stmt/arith_compilers.h"
#include "stmt/structure_compilers.h"

namespace vorn {
namespace {

constexpr int highest_statement_code = 414;

// Anything that cannot start a statement: numbers, strings, punctuation, operand
// and function words, "and", "or", "lookahead", a label reference.
void refuse_statement(Context& context, int) {
    context.scanner.report_error(1);
    context.instruction.hllcode = 0;
    context.scanner.kind = ERROR;
}

// End of input, or a token the scanner already refused.
void compile_nothing(Context&, int) {}

// "ac_ind", "brushless_dc", "dc", "on", "off": words of the language that start no statement.
void refuse_reserved_word(Context& context, int) { context.scanner.report_error_at_token(1); }

// "#include" and "#define" lines stay in the prepared program; the rest of the line is passed over.
void pass_over_directive(Context& context, int) { context.scanner.skip_line(); }

using DispatchTable = std::array<DispatchEntry, highest_statement_code + 1>;

constexpr DispatchTable make_dispatch_table() {
    DispatchTable table{};
    for (DispatchEntry& entry : table) entry = {&refuse_statement, 0, nullptr};
    auto set = [&](int code, StatementCompiler compiler, int argument, StatementCompiler pass_1,
                   bool depends_on_pass = false) {
        table[static_cast<size_t>(code)] = {compiler, argument, pass_1, depends_on_pass || pass_1 != nullptr};
    };
    set(END_OF_FILE, &compile_nothing, 0, nullptr);
    set(ERROR, &compile_nothing, 0, nullptr);
    for (int code = 361; code <= 365; ++code) set(code, &refuse_reserved_word, 0, nullptr);
    set(372, &pass_over_directive, 0, nullptr);
    set(373, &pass_over_directive, 0, nullptr);
#define STATEMENT(code, compiler, argument, pass_1_compiler) set(code, &compiler, argument, pass_1_compiler);
#define PASS_DEPENDENT_STATEMENT(code, compiler, argument, pass_1_compiler) \
    set(code, &compiler, argument, pass_1_compiler, true);
#define STATEMENT_RANGE(first, last, compiler, pass_1_compiler) \
    for (int code = first; code <= last; ++code) set(code, &compiler, code - (first), pass_1_compiler);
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

const DispatchEntry& dispatch_entry(int token_kind) {
    if (token_kind < 0 || token_kind > highest_statement_code) return refused_statement;
    return dispatch_table[static_cast<size_t>(token_kind)];
}

}  // namespace vorn
