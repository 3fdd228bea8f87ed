/*
 * Turns one instruction, an hllcode with its argument words, back into the source statement that
 * compiles to it, or into an empty optional when the words fit no statement. statement_text first
 * looks the hllcode up among the byte, no-argument and console statements, then goes through the
 * structure, timing and table-store codes, and hands whatever is left to the assignment reader.
 * The helpers check word count, index ranges and reserved words before they write, because a text
 * that compiles to different words would be worse than none. Conditions are read by a separate
 * walker that wait_until shares with outside callers. An arctan assignment spans two instructions
 * and has its own entry point, which reuses the assignment helpers on both.
 */
#include "decompile/statement_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string_view>

#include "decompile/keyword_names.h"
#include "decompile/number_text.h"
#include "lex/powers_of_ten.h"
#include "output/hllcodes.h"
#include "prep/flatten.h"
#include "stmt/arithmetic_rows.h"
#include "stmt/condition_codes.h"
#include "stmt/controller_float.h"
#include "stmt/operand.h"

namespace vorn::decompile {
namespace {

using std::optional;
using std::string;
using std::string_view;
using namespace condition_codes;

// The statements of the structure, timing and console families with the
// compiler that reads them and its argument (an hllcode where it takes one).
struct StatementRow {
    // Token whose keyword text opens the statement.
    TokenKind statement;
    // Spelling of the compiler function's name, made by the macro's # operator; row_emitting and
    // console_text choose by comparing this text.
    string_view compiler;
    // Stays 0 for rows made by STATEMENT_RANGE, which keeps them out of the hllcode lookup.
    int argument;
};

// The .def files are expanded here with macros that keep only the token, the compiler's name and
// its argument. A renamed compiler in them changes the strings compared below without any compile
// error.
constexpr StatementRow statement_rows[] = {
#define STATEMENT(statement_code, compiler, argument, pass_1_compiler, pass_two) \
    {TokenKind::statement_code, #compiler, argument},
#define STATEMENT_RANGE(first_code, last_code, compiler, pass_1_compiler, pass_two) \
    {TokenKind::first_code, #compiler, 0},
#include "stmt/arith_statements.def"
#include "stmt/structure_statements.def"
#undef STATEMENT
#undef STATEMENT_RANGE
};

// The compilers whose argument is the hllcode they emit, in the order a row is looked for.
constexpr string_view byte_statement = "compile_byte_statement", no_argument = "compile_no_argument",
                      console = "compile_console";

// The row of the byte, no-argument or console statement that emits an hllcode; null for none.
const StatementRow* row_emitting(int hllcode) {
    // Built once, on the first call. The entries point into statement_rows, which has static
    // storage, so the returned pointers stay valid.
    static const std::array<const StatementRow*, 256> rows = [] {
        std::array<const StatementRow*, 256> table{};
        // The first row found for an hllcode keeps its slot, so the order of this list settles
        // ties. Matching is by prefix: "compile_console" also takes in "compile_console_text",
        // "compile_console_key" and the rest of that group.
        for (const string_view compiler : {byte_statement, no_argument, console})
            for (const StatementRow& row : statement_rows)
                if (row.compiler.starts_with(compiler) && row.argument > 0 && row.argument < 256 && !table[row.argument])
                    table[static_cast<size_t>(row.argument)] = &row;
        return table;
    }();
    // The range test must come first, since the hllcode indexes a 256-entry array directly.
    return hllcode >= 0 && hllcode < 256 ? rows[static_cast<size_t>(hllcode)] : nullptr;
}

// Offset of the last keyword from the first, plus one, gives the count; valid indexes run from 0
// to the count less one. It relies on the token kinds between the two being consecutive.
constexpr int state_variables = kind_offset(TokenKind::ADC4, TokenKind::CPOS1) + 1;
constexpr int assignable_registers = kind_offset(TokenKind::FERRH_REG, TokenKind::INDEX_REG) + 1;
constexpr int largest_table_index = 8191;
constexpr double largest_constant = 2147483647;
// In an operand word this bit means a minus sign; in a table index word it marks the index as a
// variable.
constexpr uint16_t sign_bit = static_cast<uint16_t>(index_flag);
constexpr int plain_powers_of_ten = 19;  // 0.0000000000000000001 is the scanner's last

// Words count variables from 0 and the source counts from 1, so word 4 is "var5".
string variable(int index) { return "var" + std::to_string(index + 1); }
string state(int index) { return string(keyword_text(TokenKind::CPOS1, index)); }

// Does no bounds check: the caller must have made sure that words[at + 2] exists.
std::array<uint16_t, 3> float_words(std::span<const uint16_t> words, size_t at) {
    return {words[at], words[at + 1], words[at + 2]};
}

// Empty when no number between -2147483647 and 2147483647 can be written for the three words.
optional<string> constant(std::span<const uint16_t> words, size_t at) {
    return controller_float_text(float_words(words, at), -largest_constant, largest_constant);
}

// A constant an assignment folds into: one number, or the product of two
// where no single number reaches the value (a power of ten the second).
optional<string> folded_constant(std::span<const uint16_t> words, size_t at) {
    // A single number is preferred; the product is tried only when there is none.
    if (optional<string> text = constant(words, at)) return text;
    const std::array<uint16_t, 3> wanted = float_words(words, at);
    const double value = controller_float_value(wanted);
    // Powers of ten the scanner reads without an exponent, whose "-" would count as an operation.
    for (int power = 1; power <= plain_powers_of_ten; ++power) {
        // Large values are divided by 10, 100, ... and small ones by 0.1, 0.01, ... until the left
        // factor can be written. For 5e12 the factor 1000 leaves 5e9, above the limit, while 10000
        // leaves 500000000, giving "500000000 * 10000".
        const double factor = power_of_ten(std::abs(value) > 1 ? power : -power);  // as "1000" or "0.001" reads
        if (factor > largest_constant) break;
        // A left factor counts only if its product with the power of ten encodes to the very same
        // three words; being numerically close is not enough.
        auto fits = [&](double left) { return std::abs(left) <= largest_constant && encodes_to(left * factor, wanted); };
        if (optional<string> left = shortest_text(value / factor, fits)) return *left + " * " + decimal_text(factor, 1);
    }
    // Also reached when the factor itself outgrows the largest constant, which ends the upward
    // search after 1000000000.
    return std::nullopt;
}

// Takes a plain index only: a word with the sign bit set has to be masked with 0x7FFF before the
// call.
bool is_variable(uint16_t word) { return word < user_variables; }

// The signed index word of an operand: "-var3" for 0x8002.
optional<string> signed_operand(uint16_t word, int count, string (*name)(int)) {
    // The sign is taken off before the range check, so a negated operand is held to the same limit
    // as a plain one.
    const int index = word & 0x7FFF;
    if (index >= count) return std::nullopt;
    string text = (word & sign_bit) != 0 ? "-" : "";
    return text += name(index);
}

// The ADC channel word an assignment with this state operand carries.
int channel_of(const CompileSettings& settings, int state_index) {
    // Counts the ADC inputs from 1, so ADC1 gives 1 and ADC4 gives 4. Other state variables, and
    // any operand without TURBO, give 0.
    const int first_channel = kind_offset(TokenKind::ADC1, TokenKind::CPOS1);
    return settings.turbo && state_index >= first_channel ? state_index - first_channel + 1 : 0;
}

// Table 0 is the TABLE_P keyword and table 1 TABLE_V. An index word of 0x8004 reads as the
// variable "var5", a plain 4 as the element number 4.
optional<string> table_element(uint16_t table, uint16_t index) {
    if (table > 1) return std::nullopt;
    const string name(keyword_text(table == 0 ? TokenKind::TABLE_P : TokenKind::TABLE_V));
    if ((index & sign_bit) != 0) {
        if (!is_variable(index & 0x7FFF)) return std::nullopt;
        return name + "(" + variable(index & 0x7FFF) + ")";
    }
    // Without the flag the word is a literal element number, limited to 0 to 8191.
    if (index > largest_table_index) return std::nullopt;
    return name + "(" + std::to_string(index) + ")";
}

// "var2 + 5", "5 - var2", "pos1 * -2.5" ... from a row of the arithmetic table.
optional<string> operation_text(const arithmetic_rows::ArithmeticRow& row, bool negated_row, std::span<const uint16_t> w,
                                const CompileSettings& settings, int& channel) {
    using arithmetic_rows::Form;
    // The row says whether the first operand is a state or a user variable; the name function and
    // the index limit are picked together so that they cannot disagree.
    const bool first_is_state = row.first == OperandKind::state_variable;
    const int first_count = first_is_state ? state_variables : user_variables;
    string (*first_name)(int) = first_is_state ? state : variable;
    auto op_text = [&] {
        switch (row.op) {
        case Operator::multiply: return " * ";
        case Operator::divide: return " / ";
        case Operator::bit_and: return " & ";
        case Operator::bit_or: return " | ";
        case Operator::bit_xor: return " ^ ";
        default: return " + ";
        }
    };
    switch (row.form) {
    case Form::variable_constant_sum:
    case Form::variable_constant_scaled: {
        // Seven words: two leading ones, the operand index, three for the constant and the
        // destination. The size check is what allows float_words to read from word 3.
        if (w.size() != 7 || w[2] >= first_count) return std::nullopt;
        // Set only for a state operand; otherwise the 0 put there by assignment_value stands.
        if (first_is_state) channel = channel_of(settings, w[2]);
        const std::array<uint16_t, 3> k = float_words(w, 3);
        const double value = controller_float_value(k);
        if (row.form == Form::variable_constant_sum) {
            // The row's second hllcode means the constant minus the operand, so the constant is
            // written first, as in "5 - var2".
            if (negated_row) {
                optional<string> text = constant(w, 3);
                return text ? *text + " - " + first_name(w[2]) : text;
            }
            // Adding this zero is how a plain copy is encoded, so the operand stands alone, as in
            // "var5 = var2". arctan_pair_text depends on this form to recognise the copy of the
            // temporary. A zero with another third word goes on to the " + " form.
            if (value == 0 && k[2] == 0x8000) return first_name(w[2]);
            const std::array<int32_t, 3> negated = encode_controller_float(-value);
            const std::array<uint16_t, 3> magnitude = {static_cast<uint16_t>(negated[0]),
                                                       static_cast<uint16_t>(negated[1]),
                                                       static_cast<uint16_t>(negated[2])};
            if (value < 0 && magnitude != k) {
                // "var2 - 5" compiles to the sum with -5: the magnitude read back and negated must give k.
                optional<string> text = controller_float_text(magnitude, 0, largest_constant);
                // For -5 the magnitude reads back as "5", and its negation must encode to k before
                // "var2 - 5" is accepted. If it does not, the negative constant is written after a
                // plus sign below.
                if (text && encodes_to(-scanned_value(*text), k)) return first_name(w[2]) + " - " + *text;
            }
            optional<string> text = constant(w, 3);
            return text ? first_name(w[2]) + " + " + *text : text;
        }
        // With first_right the constant is the dividend, so a zero passes there, as in "0 / var2".
        if (value == 0 && row.op == Operator::divide && row.order != arithmetic_rows::Order::first_right)
            return std::nullopt;  // a division by zero is refused
        optional<string> text = constant(w, 3);
        if (!text) return text;
        // Order matters for division: "5 / var2" and "var2 / 5" differ only in the row's order
        // field.
        if (row.order == arithmetic_rows::Order::first_right) return *text + op_text() + first_name(w[2]);
        return first_name(w[2]) + op_text() + *text;
    }
    // The mask comes before the variable in the words but after it in the text: 255 in word 2 and
    // 0 in word 3 give "var1 & 255". The mask is a plain 16-bit integer, not a controller float.
    case Form::constant_mask:
        if (w.size() != 5 || !is_variable(w[3])) return std::nullopt;
        return first_name(w[3]) + op_text() + std::to_string(w[2]);
    // Each index word carries its own sign, so all four sign combinations of a sum share one form.
    case Form::signed_pair: {
        if (w.size() != 5) return std::nullopt;
        optional<string> first = signed_operand(w[2], first_count, first_name);
        optional<string> second = signed_operand(w[3], user_variables, variable);
        if (!first || !second) return std::nullopt;
        if (first_is_state) channel = channel_of(settings, w[2] & 0x7FFF);
        // A negative second operand becomes a subtraction: words 1 and 0x8002 give "var2 - var3"
        // rather than "var2 + -var3".
        if (second->front() == '-') return *first + " - " + second->substr(1);
        return *first + " + " + *second;
    }
    // One sign serves the whole expression and sits on the first index, as in "-var2 * var3"; a
    // sign bit on the second word fails is_variable and refuses the instruction.
    case Form::combined_sign_pair: {
        if (w.size() != 5 || !is_variable(w[3])) return std::nullopt;
        optional<string> first = signed_operand(w[2], first_count, first_name);
        if (!first) return first;
        if (first_is_state) channel = channel_of(settings, w[2] & 0x7FFF);
        return *first + op_text() + variable(w[3]);
    }
    // No signs here: a sign bit in either word puts the index out of range.
    case Form::plain_pair:
        if (w.size() != 5 || !is_variable(w[2]) || !is_variable(w[3])) return std::nullopt;
        return variable(w[2]) + op_text() + variable(w[3]);
    }
    return std::nullopt;
}

// The right-hand side of an assignment and the ADC channel word it carries.
optional<string> assignment_value(int hllcode, std::span<const uint16_t> w, const CompileSettings& settings,
                                  int& channel) {
    // Cleared up front because only a state operand sets it; assignment_text compares it with word
    // 1 on every path.
    channel = 0;
    // The constant fills words 3 to 5 and the destination is word 2, unlike the other assignments,
    // where the destination comes last.
    if (hllcode == hllcode::assign_constant) return w.size() == 6 ? folded_constant(w, 3) : std::nullopt;
    if (hllcode == hllcode::assign_complement) {
        if (w.size() != 4 || w[1] != 0 || !is_variable(w[2])) return std::nullopt;
        return "~" + variable(w[2]);
    }
    if (hllcode == hllcode::assign_register) {
        if (w.size() != 4 || w[2] >= assignable_registers) return std::nullopt;
        return string(keyword_text(TokenKind::INDEX_REG, w[2]));
    }
    if (hllcode == hllcode::assign_table_element) {
        if (w.size() != 5) return std::nullopt;
        return table_element(w[2], w[3]);
    }
    // The position in arithmetic_functions doubles as the keyword's offset from ABS, so the two
    // lists must keep the same order.
    for (size_t f = 0; f < arithmetic_functions.size(); ++f) {
        const ArithmeticFunction& function = arithmetic_functions[f];
        if (function.hllcode != hllcode) continue;
        if (w.size() != 4 || !is_variable(w[2] & 0x7FFF)) return std::nullopt;
        // A sign bit on the argument index stands for a minus before the function name, not inside
        // the parentheses, and is accepted only for functions that encode it that way.
        if ((w[2] & sign_bit) != 0 && !function.negation_in_index) return std::nullopt;
        return string((w[2] & sign_bit) != 0 ? "-" : "") + string(keyword_text(TokenKind::ABS, static_cast<int>(f))) +
               "(" + variable(w[2] & 0x7FFF) + ")";
    }
    for (const arithmetic_rows::ArithmeticRow& row : arithmetic_rows::arithmetic_table) {
        // A zero negated_hllcode means the row has no negated form; the test keeps hllcode 0 from
        // matching such rows.
        const bool negated_row = row.negated_hllcode != 0 && row.negated_hllcode == hllcode;
        // The first matching row decides. If its form does not fit the words the result is empty,
        // and no later row is tried.
        if (row.hllcode == hllcode || negated_row) return operation_text(row, negated_row, w, settings, channel);
    }
    return std::nullopt;
}

// The destination word of an assignment: the last but for hllcode 22.
optional<string> assignment_text(const InstructionView& instruction, const CompileSettings& settings) {
    const std::span<const uint16_t> w = instruction.words;
    // Four words is the shortest assignment; the check also covers the reads of w[2] and w.back()
    // below.
    if (w.size() < 4 || w[0] != 0) return std::nullopt;
    const uint16_t destination = instruction.hllcode == hllcode::assign_constant ? w[2] : w.back();
    if (!is_variable(destination)) return std::nullopt;
    int channel = 0;
    optional<string> value = assignment_value(instruction.hllcode, w, settings, channel);
    // Word 1 has to be exactly the channel this operand would get under the same settings, so a
    // TURBO instruction read without TURBO is refused here.
    if (!value || w[1] != channel) return std::nullopt;
    return variable(destination) + " = " + *value;
}

// A statement the flattening would split is no way back to one instruction.
optional<string> unflattened(optional<string> statement) {
    // A statement that would be split compiles to several instructions. An empty input passes
    // through unchanged.
    if (statement && prep::needs_flattening(*statement)) return std::nullopt;
    return statement;
}

// Table and index words come first, then either the three words of a constant or one variable
// index. The index in the element may itself be a variable.
optional<string> table_store_text(const InstructionView& instruction) {
    const std::span<const uint16_t> w = instruction.words;
    if (instruction.hllcode == hllcode::store_constant_in_table && w.size() == 5) {
        optional<string> element = table_element(w[0], w[1]);
        optional<string> value = constant(w, 2);
        if (element && value) return *element + " = " + *value;
    }
    if (instruction.hllcode == hllcode::store_variable_in_table && w.size() == 3 && is_variable(w[2])) {
        if (optional<string> element = table_element(w[0], w[1])) return *element + " = " + variable(w[2]);
    }
    return std::nullopt;
}

// A console argument of the byte form: a number below 256 or, with its mask bit, a user variable.
optional<string> byte_argument(uint16_t word, bool variable_bit) {
    // The same word means different things depending on the mask bit: 7 is the number 7 without it
    // and "var8" with it.
    if (variable_bit) return is_variable(word) ? optional<string>(variable(word)) : std::nullopt;
    return word < 256 ? optional<string>(std::to_string(word)) : std::nullopt;
}

// A console text: each word a character sign-extended to 16 bits. A character
// the text passes would change (upper case, the ";" of a comment, a quote,
// a control character) cannot have been written.
optional<string> text_argument(std::span<const uint16_t> words) {
    string text = "\"";
    for (uint16_t word : words) {
        // A character from 0x80 up has its top bit copied into the high byte, so 0xE4 arrives as
        // 0xFFE4. Words from 127 to 0xFF7F match neither form and are refused.
        const bool high = word >= 0xFF80;
        if (word > 126 && !high) return std::nullopt;
        const auto c = static_cast<unsigned char>(word & 0xFF);
        if (!high && (c < ' ' || c == '"' || c == ';' || (c >= 'A' && c <= 'Z'))) return std::nullopt;
        text += static_cast<char>(c);
    }
    return text + "\"";
}

// The value32 argument of cprint and print from word `at`; advances `at`.
optional<string> value32_argument(std::span<const uint16_t> w, size_t& at, bool variable_bit) {
    // A variable takes one word and a number two, so the caller has to use the advanced `at` to
    // find what follows.
    if (variable_bit) {
        if (at >= w.size() || !is_variable(w[at])) return std::nullopt;
        return variable(w[at++]);
    }
    if (at + 1 >= w.size()) return std::nullopt;
    // Low word first: the words 1, 1 give 65537. The parts are joined unsigned so that the shift
    // cannot overflow.
    const auto value = static_cast<int32_t>(static_cast<uint32_t>(w[at]) | (static_cast<uint32_t>(w[at + 1]) << 16));
    at += 2;
    // Its magnitude, 2147483648, is one more than the largest constant, so there is no text for
    // it.
    if (value == INT32_MIN) return std::nullopt;
    return std::to_string(value);
}

// The compiler's name selects the word layout. Each branch accounts for every word, so a surplus
// or missing one gives an empty result instead of a shortened statement.
optional<string> console_text(const InstructionView& instruction, string_view keyword, string_view compiler) {
    const std::span<const uint16_t> w = instruction.words;
    const string head = string(keyword) + "(";
    if (compiler == "compile_console_value_pair" || compiler == "compile_console_value") {
        const bool pair = compiler == "compile_console_value_pair";
        // Word 0 is a mask of which arguments are variables: bit 0 for the first, bit 1 for the
        // second. A single value has no second argument, so bit 1 is refused there.
        if (w.empty() || (w[0] & ~(pair ? 3 : 1)) != 0) return std::nullopt;
        size_t at = 1;
        optional<string> first = value32_argument(w, at, (w[0] & 1) != 0);
        if (!first) return first;
        string text = head + *first;
        // The second argument is one word, found at 3 after a number and at 2 after a variable.
        // The words 2, 5, 0, 3 give the arguments "5, var4".
        if (pair) {
            if (at >= w.size()) return std::nullopt;
            const bool variable_bit = (w[0] & 2) != 0;
            if (variable_bit ? !is_variable(w[at]) : w[at] > 9999) return std::nullopt;
            text += ", " + (variable_bit ? variable(w[at]) : std::to_string(w[at]));
            ++at;
        }
        // The length can be judged only now, because it depends on how many words the first value
        // took.
        return at == w.size() ? optional<string>(text + ")") : std::nullopt;
    }
    if (compiler == "compile_console_text") {
        // Word 0 counts the characters that follow, one per word.
        if (w.empty() || w[0] != w.size() - 1) return std::nullopt;
        optional<string> text = text_argument(w.subspan(1));
        return text ? head + *text + ")" : text;
    }
    if (compiler == "compile_console_text_xy") {
        // Mask, x, y and character count come before the text. The size test has to stand first,
        // as w[3] is read in the same condition.
        if (w.size() < 4 || (w[0] & ~3) != 0 || w[3] != w.size() - 4) return std::nullopt;
        optional<string> x = byte_argument(w[1], (w[0] & 1) != 0), y = byte_argument(w[2], (w[0] & 2) != 0);
        optional<string> text = text_argument(w.subspan(4));
        if (!x || !y || !text) return std::nullopt;
        return head + *x + ", " + *y + ", " + *text + ")";
    }
    // Both share the mask, x and y layout; the variable form adds one word that is always a
    // variable index and so has no mask bit.
    if (compiler == "compile_console_variable_xy" || compiler == "compile_console_cursor") {
        const bool with_variable = compiler == "compile_console_variable_xy";
        if (w.size() != (with_variable ? 4U : 3U) || (w[0] & ~3) != 0) return std::nullopt;
        optional<string> x = byte_argument(w[1], (w[0] & 1) != 0), y = byte_argument(w[2], (w[0] & 2) != 0);
        if (!x || !y || (with_variable && !is_variable(w[3]))) return std::nullopt;
        return head + *x + ", " + *y + (with_variable ? ", " + variable(w[3]) : "") + ")";
    }
    if (compiler == "compile_console_char") {
        if (w.size() != 2 || (w[0] & ~1) != 0) return std::nullopt;
        optional<string> c = byte_argument(w[1], w[0] != 0);
        return c ? head + *c + ")" : c;
    }
    if (compiler == "compile_console_command") {
        if (w.size() != 1 || w[0] > 255) return std::nullopt;
        return head + std::to_string(w[0]) + ")";
    }
    if (compiler == "compile_console_key") {
        if (w.size() != 1 || !is_variable(w[0])) return std::nullopt;
        return head + variable(w[0]) + ")";
    }
    return std::nullopt;
}

// Word 0 is the mask, followed by one value for each bit set in its low eight bits, hence two to
// nine words. A mask of 5 has bits 0 and 2 set and needs two values.
optional<string> int_reg_clr_text(std::span<const uint16_t> w) {
    if (w.size() < 2 || w.size() > 9) return std::nullopt;
    // The mask as written: at most 255; a negative one reaches the word as its 16-bit pattern.
    const int mask = w[0] <= 255 ? w[0] : w[0] >= 0x8000 ? static_cast<int16_t>(w[0]) : 256;
    // The 256 chosen above marks words from 256 to 0x7FFF as unwritable. A word of 0xFF03 becomes
    // -253, whose low byte 0x03 still asks for two values.
    if (mask > 255 || std::popcount(static_cast<unsigned>(mask) & 0xFF) != static_cast<int>(w.size()) - 1)
        return std::nullopt;
    string text = string(keyword_text(TokenKind::INT_REG_CLR)) + "(" + std::to_string(mask);
    for (uint16_t value : w.subspan(1)) text += ", " + std::to_string(value);
    return text + ")";
}

// Word 0 is the number of programs, one or two, and the words after it are the instruction
// indexes, which `labels` turns into names.
optional<string> run_stop_text(const InstructionView& instruction, const LabelLookup& labels) {
    const std::span<const uint16_t> w = instruction.words;
    if (w.empty() || w[0] < 1 || w[0] > 2 || w.size() != w[0] + 1U) return std::nullopt;
    if (w[0] == 2 && w[1] > w[2]) return std::nullopt;  // the compiler puts the smaller index first
    const bool run = instruction.hllcode == hllcode::run_program;
    string text = string(keyword_text(run ? TokenKind::RUN_M_PROGRAM : TokenKind::STOP_M_PROGRAM)) + "(";
    for (size_t i = 1; i < w.size(); ++i) {
        // The lookup is told whether the label is for running or stopping; one index without a
        // label refuses the whole statement.
        optional<string> label = labels(w[i], run ? LabelUse::run : LabelUse::stop);
        if (!label) return label;
        text += (i > 1 ? ", " : "") + *label;
    }
    return text + ")";
}

// `number` must be 0 to 5 and is not checked here; comparison_text tests the code range before
// each call.
string comparison_operator(int number) {
    constexpr std::array<string_view, 6> relational = {" > ", " < ", " == ", " >= ", " <= ", " != "};
    return string(relational[static_cast<size_t>(number)]);
}

// One comparison from words[at]; advances `at` past it; sets `register_class` for a register test.
optional<string> comparison_text(std::span<const uint16_t> w, size_t& at, int& register_class) {
    // Every comparison has at least three words: code, index and value. A comparison with a
    // constant has five, since the constant takes three, and checks for the extra two itself.
    if (at + 3 > w.size()) return std::nullopt;
    const int code = w[at];
    const uint16_t index = w[at + 1];
    const uint16_t value = w[at + 2];
    if (code <= 1) {  // a register test
        // A register test against 0 is refused, as is an index with no register class.
        if (index >= register_classes.size() || value == 0) return std::nullopt;
        // A later register test overwrites the class of an earlier one, so condition_text sees
        // that of the last.
        register_class = register_classes[index];
        at += 3;
        return (code == 1 ? "~" : "") + string(keyword_text(TokenKind::INDEX_REG, index)) + " & " +
               std::to_string(value);
    }
    // Bit tests on a complemented user variable have two codes of their own, the first for "&" and
    // the next for "|".
    if (code == negated_user_variable_base || code == negated_user_variable_base + 1) {
        if (!is_variable(index)) return std::nullopt;
        at += 3;
        return "~" + variable(index) + (code == negated_user_variable_base ? " & " : " | ") + std::to_string(value);
    }
    for (const OperandFamily& family : operand_families) {
        const int size = kind_offset(family.last_code, family.first_code) + 1;
        // An index past the family's end leaves this empty instead of returning, because the code
        // may belong to another family; it counts as a refusal only once a code range below
        // matches.
        const string left = index < size ? string(keyword_text(family.first_code, index)) : string();
        // Each family owns six consecutive codes for comparison with a constant, in the order of
        // the operator table: base + 4 is " <= ".
        if (code >= family.base && code < family.base + 6) {
            if (left.empty() || at + 5 > w.size()) return std::nullopt;
            optional<string> number = controller_float_text(float_words(w, at + 2), family.minimum, family.maximum);
            if (!number) return number;
            at += 5;
            return left + comparison_operator(code - family.base) + *number;
        }
        // The same six operators again, shifted by variable_operand_offset, with a variable index
        // in place of the constant's three words.
        if (code >= family.base + variable_operand_offset && code < family.base + variable_operand_offset + 6) {
            if (left.empty() || !is_variable(value)) return std::nullopt;
            at += 3;
            return left + comparison_operator(code - family.base - variable_operand_offset) + variable(value);
        }
        // Only families marked for bit tests have these two codes; the value is then a plain
        // 16-bit mask.
        if (family.bit_mask_test && (code == family.base + mask_operand_offset || code == family.base + mask_operand_offset + 1)) {
            if (left.empty()) return std::nullopt;
            at += 3;
            return left + (code == family.base + mask_operand_offset ? " & " : " | ") + std::to_string(value);
        }
    }
    return std::nullopt;
}

}  // namespace

optional<string> condition_text(const InstructionView& instruction, const CompileSettings& settings) {
    const std::span<const uint16_t> w = instruction.words;
    // Word 0 must be 0 and word 3 holds the comparison count. Word 2 is passed over, as its
    // meaning depends on the statement.
    if (w.size() < 4 || w[0] != 0) return std::nullopt;
    const int comparisons = w[3];
    size_t at = 4;
    int register_class = 0;
    string text;
    for (int i = 0; i < comparisons; ++i) {
        optional<string> comparison = comparison_text(w, at, register_class);
        // A connective word follows every comparison, the last included, so running out of words
        // here means the instruction is malformed.
        if (!comparison || at >= w.size()) return std::nullopt;
        const uint16_t connective = w[at++];  // the word after a comparison joins it to the one before
        // The first comparison has nothing before it to join, so its connective must be 0. With
        // two comparisons and connectives 0 and 1 the text is "((pos1 > 100) or (var2 < 5))".
        if (connective > 1 || (i == 0 && connective != 0)) return std::nullopt;
        if (i > 0) text += connective == 1 ? " or " : " and ";
        text += comparisons == 1 ? *comparison : "(" + *comparison + ")";
    }
    // An empty condition cannot be written, and words left over mean the count does not match the
    // content.
    if (comparisons == 0 || at != w.size()) return std::nullopt;
    // Under TURBO word 1 has to name the class of the last register test, or 0 without one;
    // otherwise it must be 0.
    if (w[1] != (settings.turbo ? register_class : 0)) return std::nullopt;
    return "(" + text + ")";
}

optional<string> statement_text(const InstructionView& instruction, const CompileSettings& settings,
                                const LabelLookup& labels) {
    const std::span<const uint16_t> w = instruction.words;
    const int code = instruction.hllcode;
    // The lookup comes first, so an hllcode that has a row never reaches the switch, even when its
    // words are refused.
    if (const StatementRow* row = row_emitting(code)) {
        const string keyword(keyword_text(row->statement));
        if (row->compiler == byte_statement)
            return w.size() == 1 && w[0] <= 255 ? optional<string>(keyword + "(" + std::to_string(w[0]) + ")") : std::nullopt;
        if (row->compiler == no_argument) return w.empty() ? optional<string>(keyword + "()") : std::nullopt;
        return console_text(instruction, keyword, row->compiler);
    }
    switch (code) {
    case hllcode::end_program: return w.empty() ? optional<string>("end") : std::nullopt;
    // Word 0 tells a variable (1) from a number (0); a number may use the full 16 bits.
    case hllcode::delay:
        if (w.size() != 2 || w[0] > 1 || (w[0] == 1 && !is_variable(w[1]))) return std::nullopt;
        return "delay(" + (w[0] == 1 ? variable(w[1]) : std::to_string(w[1])) + ")";
    case hllcode::wait_until: {
        // The compiler refuses a wait_until whose next instruction lies beyond 65,535.
        if (w.size() < 4 || w[2] != instruction.index + 1) return std::nullopt;
        optional<string> condition = condition_text(instruction, settings);
        return condition ? "wait_until" + *condition : condition;
    }
    case hllcode::int_reg_clr: return int_reg_clr_text(w);
    // The word is the index of the called instruction; without a label for it there is no
    // statement.
    case hllcode::call: {
        if (w.size() != 1) return std::nullopt;
        optional<string> label = labels(w[0], LabelUse::call);
        return label ? "call(" + *label + ")" : label;
    }
    case hllcode::run_program:
    case hllcode::stop_program: return run_stop_text(instruction, labels);
    case hllcode::store_constant_in_table:
    case hllcode::store_variable_in_table: return unflattened(table_store_text(instruction));
    // Every remaining hllcode is tried as an assignment, and one that is not comes back empty.
    default: return unflattened(assignment_text(instruction, settings));
    }
}

optional<string> arctan_pair_text(const InstructionView& function, const InstructionView& copy,
                                  const CompileSettings& settings) {
    const std::span<const uint16_t> w = function.words;
    // first_temporary counts from 1 like the names in the source, while words count from 0.
    constexpr uint16_t temporary = prep::first_temporary - 1;
    if (function.hllcode != hllcode::assign_arctan || w.size() != 4 || w[0] != 0 || w.back() != temporary)
        return std::nullopt;
    int channel = 0;
    // Not passed through unflattened: an arctan assignment is always split, so that check would
    // refuse the very statement wanted here.
    const optional<string> value = assignment_value(function.hllcode, w, settings, channel);
    const optional<string> copied = unflattened(assignment_text(copy, settings));
    // The leading " = " makes the temporary the whole right-hand side; "var5 = var1 + " followed
    // by the temporary does not match.
    const string copy_of_temporary = " = " + variable(temporary);
    if (!value || w[1] != channel || !copied || !copied->ends_with(copy_of_temporary)) return std::nullopt;
    // The copy supplies the destination and the function the value: the temporary set to
    // arctan(var2), then var5 set to the temporary, become "var5 = arctan(var2)".
    return copied->substr(0, copied->size() - copy_of_temporary.size()) + " = " + *value;
}

}  // namespace vorn::decompile
