// Assignments to user variables (varN = operand, varN = operand op operand,
// varN = ~varM) and to table elements.
#include <array>
#include <utility>

#include "output/hllcodes.h"
#include "stmt/arith_compilers.h"
#include "stmt/arithmetic.h"
#include "stmt/controller_float.h"
#include "stmt/operand.h"
#include "compile/punctuation.h"

namespace vorn {
namespace {

// The operator characters between two operands. They are read as characters,
// not tokens: "*" and "^" are no tokens of the language.
constexpr std::array<std::pair<unsigned char, Operator>, 7> operator_characters = {{
    {'+', Operator::add},
    {'-', Operator::subtract},
    {'*', Operator::multiply},
    {'/', Operator::divide},
    {'&', Operator::bit_and},
    {'|', Operator::bit_or},
    {'^', Operator::bit_xor},
}};

const Operator* operator_of(unsigned char character) {
    for (const auto& [text, op] : operator_characters)
        if (text == character) return &op;
    return nullptr;
}

// Words 0 and 1 of an arithmetic instruction: 0 and the ADC channel word.
void start_arithmetic(Context& context, int32_t hllcode) {
    context.instruction.start(hllcode);
    context.instruction.append(0);
    context.instruction.append(context.register_class_or_channel);
}

// varN = ~varM, after "~" was found where an operand should start; `before`
// tells whether a "-" stood in front of the "~".
void compile_complement(Context& context, const Operand& before, int32_t destination) {
    Scanner& scanner = context.scanner;
    if (!before.positive) {
        // "-~varM" has no instruction; leaving out the negation would compute the wrong value.
        refuse_at(context, Message::INVALID_EXPRESSION, before.place);
        return;
    }
    scanner.next_token();
    Operand operand;
    if (!read_operand(context, operand)) {
        refuse_token(scanner, Message::VAR_EXPECTED);
        return;
    }
    if (operand.kind != OperandKind::user_variable) {
        refuse_at(context, Message::VAR_EXPECTED, operand.place);
        return;
    }
    if (!operand.positive) {
        refuse_at(context, Message::INVALID_EXPRESSION, operand.place);
        return;
    }
    context.instruction.start(hllcode::assign_complement);
    for (int32_t word : {0, 0, operand.index, destination}) context.instruction.append(word);
}

// Reports the message; the statement has been dealt with.
bool refuse(Context& context, Message message, SourcePlace place) {
    refuse_at(context, message, place);
    return true;
}

// Registers, functions of a variable, table elements and functions of a constant
// are assigned as they stand; nothing after them belongs to the statement.
// False for the operands that may take an operator.
bool compile_standalone(Context& context, const Operand& operand, int32_t destination) {
    Instruction& instruction = context.instruction;
    switch (operand.kind) {
    case OperandKind::register_:
        if (!operand.positive) return refuse(context, Message::INVALID_EXPRESSION, operand.place);
        start_arithmetic(context, hllcode::assign_register);
        instruction.append(operand.index);
        break;
    case OperandKind::function:
        if (!operand.positive && !operand.function->negation_in_index)
            return refuse(context, Message::FUNCTION_NEGATED, operand.place);
        start_arithmetic(context, operand.function->hllcode);
        instruction.append(operand.index | (operand.positive ? 0 : index_flag));
        break;
    case OperandKind::table_element:
        if (!operand.positive) return refuse(context, Message::INVALID_EXPRESSION, operand.place);
        start_arithmetic(context, hllcode::assign_table_element);
        instruction.append(operand.table);
        instruction.append(operand.index);
        break;
    case OperandKind::constant:
        if (!operand.evaluated) return false;
        assign_constant(context, operand.value, destination);
        return true;
    default: return false;
    }
    instruction.append(destination);
    return true;
}

}  // namespace

void compile_assignment(Context& context, int destination) {
    Scanner& scanner = context.scanner;
    context.register_class_or_channel = 0;
    if (!scanner.expect_equal()) return;
    scanner.next_token();
    if (scanner.kind == TokenKind::ERROR) return;

    Operand left;
    if (!read_operand(context, left)) {
        if (scanner.kind == TokenKind::TILDE) compile_complement(context, left, destination);
        else refuse_token(scanner, Message::VAR_EXPECTED);
        return;
    }
    if (compile_standalone(context, left, destination)) return;

    while (scanner.current == ' ') scanner.next_char();
    const Operator* op = operator_of(scanner.current);
    if (!op) {
        // No operator follows: the operand is taken as itself + 0 (a constant folds to itself).
        compile_operation(context, left, Operator::add, token_place(scanner), Operand{}, destination);
        return;
    }
    const SourcePlace operator_place{scanner.column + 1, scanner.source_line_number};
    scanner.next_char();
    scanner.next_token();
    Operand right;
    if (!read_operand(context, right)) {
        refuse_token(scanner, Message::VAR_EXPECTED);
        return;
    }
    compile_operation(context, left, *op, operator_place, right, destination);
}

void compile_table_assignment(Context& context, int table) {
    Scanner& scanner = context.scanner;
    if (!scanner.expect_lparen()) return;
    scanner.next_token();
    const int32_t index = read_table_index(context);
    if (index < 0 || !expect_current(scanner, TokenKind::RPAREN, Message::MISSING_RPAREN)) return;
    if (!scanner.expect_equal()) return;
    scanner.next_token();
    Instruction& instruction = context.instruction;
    if (scanner.kind == TokenKind::NUMBER) {
        instruction.start(hllcode::store_constant_in_table);
        instruction.append(table);
        instruction.append(index);
        for (int32_t word : encode_controller_float(scanner.value)) instruction.append(word);
    } else if (is_user_variable(scanner.kind)) {
        instruction.start(hllcode::store_variable_in_table);
        instruction.append(table);
        instruction.append(index);
        instruction.append(user_variable_index(scanner.kind));
    } else {
        refuse_token(scanner, Message::INVALID_ASSIGNMENT);
    }
}

}  // namespace vorn
