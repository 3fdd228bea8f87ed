// Command codes back to their keywords, from the same rows the dispatch table is
// built from: a statement's command code is the argument of its compiler.
#include "lex/keywords.h"
#include "motion/compilers.h"

namespace vorn {
namespace {

struct MotionStatement {
    StatementCompiler compiler;
    int argument;
    TokenKind statement_code;
};

constexpr MotionStatement motion_statements[] = {
#define STATEMENT(statement_code, compiler, argument, pass_1_compiler) {&compiler, argument, TokenKind::statement_code},
#define STATEMENT_RANGE(first_code, last_code, compiler, pass_1_compiler)  // the motion statements have no ranges
#include "motion/statements.def"
#undef STATEMENT
#undef STATEMENT_RANGE
};

// The command code a statement's instruction carries; 0 when it is no command instruction.
int command_code_of(const MotionStatement& statement) {
    if (statement.compiler == &compile_value_list || statement.compiler == &compile_fixed_arguments)
        return statement.argument;
    if (statement.compiler == &compile_output_masks && statement.argument == hllcode::command)
        return input_state_command;
    return 0;
}

}  // namespace

std::string_view command_keyword(int command_code) {
    if (command_code <= 0) return {};
    for (const MotionStatement& statement : motion_statements)
        if (command_code_of(statement) == command_code) return keyword_word(statement.statement_code);
    return {};
}

}  // namespace vorn
