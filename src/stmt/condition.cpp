#include "stmt/condition.h"

#include <array>
#include <numbers>

#include "stmt/condition_codes.h"
#include "stmt/controller_float.h"
#include "stmt/operand.h"

namespace vorn {
namespace {

using enum TokenKind;
using namespace condition_codes;

bool is_state_variable(TokenKind code) { return kind_within(code, CPOS1, ADC4); }
bool is_register(TokenKind code) { return kind_within(code, INDEX_REG, ENCHLT_REG); }

// The words of one comparison: 3, or 5 for a controller float constant.
struct Comparison {
    // How many leading entries of words count; the rest are zero padding and are not appended.
    int32_t count = 0;
    std::array<int32_t, 5> words{};
};

Comparison three_words(int32_t a, int32_t b, int32_t c) { return {3, {a, b, c, 0, 0}}; }

// Recursive-descent reader for one condition. Its methods report their own messages, and a failure
// is passed up unchanged until compile() returns nothing. Words appended before the failure stay
// in the instruction.
class ConditionCompiler {
public:
    explicit ConditionCompiler(Context& context) : context_(context), scanner_(context.scanner) {}

    std::optional<ConditionSize> compile() {
        if (!scanner_.expect_lparen()) return std::nullopt;
        int32_t connective = 0;  // the word after the next comparison: 0 "and", 1 "or"
        // The connective read here is stored behind the comparison that follows it, and the first
        // comparison gets 0. "((var1 > 5) or (var2 == 3))" gives 30, 0, three float words, 0, then
        // 32, 1, three float words, 1: 12 words and 2 comparisons.
        for (;;) {
            if (!read_parenthesised_comparison(connective)) return std::nullopt;
            scanner_.next_token();
            if (scanner_.kind == RPAREN) return size_;
            if (scanner_.kind == AND || scanner_.kind == OR) {
                connective = scanner_.kind == OR ? 1 : 0;
                continue;
            }
            refuse_token(scanner_, Message::INVALID_EXPRESSION);
            return std::nullopt;
        }
    }

private:
    // Only the first comparison may stand without its own parentheses.
    bool read_parenthesised_comparison(int32_t connective) {
        scanner_.skip_blanks();
        // Looks at the character rather than taking a token, since compile_comparison fetches the
        // first token of the comparison itself.
        if (scanner_.current == '(') {
            scanner_.next_char();
            if (!read_comparison(connective)) return false;
            scanner_.next_token();
            if (scanner_.kind != RPAREN) return refuse_token(scanner_, Message::MISSING_RPAREN);
            return true;
        }
        if (size_.comparisons > 0) return refuse_token(scanner_, Message::MISSING_LPAREN);
        return read_comparison(connective);
    }

    // Reads a comparison and appends its words and the connective word after it.
    bool read_comparison(int32_t connective) {
        std::optional<Comparison> comparison = compile_comparison();
        if (!comparison) return false;
        Instruction& instruction = context_.instruction;
        // The connective is counted in, so a comparison is appended whole or not at all. With a
        // controller float it needs 6 words, otherwise 4.
        if (!instruction.has_room_for(comparison->count + 1))
            return refuse_token(scanner_, Message::TOO_MANY_ARGUMENTS);
        for (int32_t i = 0; i < comparison->count; ++i) instruction.append(comparison->words[static_cast<size_t>(i)]);
        instruction.append(connective);
        size_.words += comparison->count + 1;
        size_.comparisons += 1;
        return true;
    }

    std::optional<Comparison> compile_comparison() {
        scanner_.next_token();
        const TokenKind code = scanner_.kind;
        // "~" is accepted before a register or a user variable only; for a register it changes the
        // first word, for a variable it selects another code family.
        if (code == TILDE) {
            scanner_.next_token();
            if (is_register(scanner_.kind)) return compile_register_test(true, scanner_.kind);
            if (is_user_variable(scanner_.kind))
                return compile_operand_test(negated_user_variables, user_variable_index(scanner_.kind));
            return refuse(Message::INVALID_EXPRESSION);
        }
        if (const OperandFamily* family = find_family(code)) return compile_operand_test(*family, kind_offset(code, family->first_code));
        if (is_register(code)) return compile_register_test(false, code);
        return refuse(Message::INVALID_IDENTIFIER);
    }

    // The first word is 0 or 1, below the smallest family base of 2, so register tests cannot be
    // confused with operand comparisons. The class goes into the context, where a later register
    // test in the same condition replaces it.
    std::optional<Comparison> compile_register_test(bool negated, TokenKind register_code) {
        const int32_t register_index = kind_offset(register_code, INDEX_REG);
        context_.register_class_or_channel = register_classes[static_cast<size_t>(register_index)];
        scanner_.next_token();
        if (scanner_.kind != AMP) return refuse(Message::INVALID_IDENTIFIER);
        scanner_.next_token();
        if (scanner_.kind != NUMBER) return refuse(Message::USER_MASK_EXPECTED);
        const double mask = scanner_.value;
        // Zero is refused here, unlike in the mask test of an operand. The negated form of the
        // check would also refuse a NaN.
        if (!(mask > 0 && mask <= largest_test_mask)) return refuse(Message::NUMBER_OUT_OF_RANGE);
        return three_words(negated ? 1 : 0, register_index, static_cast<int32_t>(mask));
    }

    std::optional<Comparison> compile_operand_test(const OperandFamily& family, int32_t index) {
        scanner_.next_token();
        int32_t operator_number = 0;
        bool bit_mask = false;
        // Relies on the six relational tokens standing together in the order of the operator
        // numbers, from GT = 0 to NE = 5; likewise BAR must directly follow AMP.
        if (scanner_.kind >= GT && scanner_.kind <= NE) {
            // A complemented variable has bit-mask codes only, so "~var1 > 5" is refused.
            if (family.base == negated_user_variable_base) return refuse(Message::INVALID_EXPRESSION);
            operator_number = kind_offset(scanner_.kind, GT);
        } else if ((scanner_.kind == AMP || scanner_.kind == BAR) && family.bit_mask_test) {
            operator_number = kind_offset(scanner_.kind, AMP);
            bit_mask = true;
        } else {
            return refuse(Message::INVALID_EXPRESSION);
        }
        int32_t code = family.base + operator_number;

        scanner_.next_token();
        const TokenKind right = scanner_.kind;
        // Stops without adding another message to the scanner's error.
        if (right == ERROR) return std::nullopt;
        if (bit_mask) {
            if (right != NUMBER) return refuse(Message::USER_MASK_EXPECTED);
            const double mask = scanner_.value;
            if (mask < 0 || mask > largest_test_mask) return refuse(Message::NUMBER_OUT_OF_RANGE);
            // For example "var3 & 8" becomes 30 + 0 + 140 = 170, index 2, mask 8, while "~var3 &
            // 8" keeps 172.
            if (family.base != negated_user_variable_base) code += mask_operand_offset;
            return three_words(code, index, static_cast<int32_t>(mask));
        }
        if (right == NUMBER) {
            if (scanner_.value < family.minimum || scanner_.value > family.maximum) return refuse(Message::NUMBER_OUT_OF_RANGE);
            return constant_comparison(code, index, scanner_.value);
        }
        // Needs no range check, as pi lies within the limits of every family.
        if (right == PI) return constant_comparison(code, index, std::numbers::pi);
        if (is_user_variable(right))
            return three_words(code + variable_operand_offset, index, user_variable_index(right));
        // Comes after the user variable case, so var against var keeps its written order. "var1 >
        // pos2" is turned into pos2 < var1: 9 + 84 + 1 = 94, then index 1 for pos2 and 0 for var1.
        if (family.base == user_variable_base && is_state_variable(right)) {
            // Written with the state variable on the left, as the controller wants it.
            const OperandFamily& state = *find_family(right);
            return three_words(state.base + variable_operand_offset + mirrored_operator[static_cast<size_t>(operator_number)],
                               kind_offset(right, state.first_code), index);
        }
        return refuse(Message::NUMBER_EXPECTED);
    }

    static Comparison constant_comparison(int32_t code, int32_t index, double value) {
        const std::array<int32_t, 3> constant = encode_controller_float(value);
        return {5, {code, index, constant[0], constant[1], constant[2]}};
    }

    // refuse_token for the comparison readers, which give no comparison.
    std::nullopt_t refuse(Message message) {
        refuse_token(scanner_, message);
        return std::nullopt;
    }

    Context& context_;
    Scanner& scanner_;
    // Running totals; a comparison count of zero also marks the one place where parentheses may be
    // left out.
    ConditionSize size_;
};

}  // namespace

std::optional<ConditionSize> compile_condition(Context& context) { return ConditionCompiler(context).compile(); }

std::optional<ConditionSize> compile_conditional_instruction(Context& context) {
    Instruction& instruction = context.instruction;
    instruction.start(0);
    // The placeholders must be in place before the condition is compiled, because its words are
    // appended behind them and the room check counts them. Of 99 words 95 remain, enough for 23
    // comparisons of 4 words or 15 of 6.
    for (int word = 0; word < 4; ++word) instruction.append(0);
    // Cleared first, so that a condition without a register test does not pick up the class or
    // channel of an earlier statement.
    context.register_class_or_channel = 0;
    std::optional<ConditionSize> condition = compile_condition(context);
    if (!condition) return std::nullopt;
    // Known only now, since the register tests set the class while the condition is being read.
    instruction.words[1] = context.options.turbo ? context.register_class_or_channel : 0;
    instruction.words[3] = condition->comparisons;
    return condition;
}

}  // namespace vorn
