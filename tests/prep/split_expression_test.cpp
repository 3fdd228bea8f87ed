/*
 * Checks how an expression is cut in two at its principal operator, and what becomes of the
 * operands on either side. The parameterized cases compare kind, rank, operand text and operand
 * class for whole expressions given to split_expression. Further tests cover text without an
 * operator, the normal form of operands, and split_range, which works on a part of a statement
 * with the matches that find_matches collected for all of it. There the matches must be found
 * first, and positions count from the start of the statement.
 */
#include "prep/split_expression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

namespace vorn::prep {
namespace {

using K = OperationKind;
using C = OperandClass;

// One expression with its expected cut. A null left means a unary operation, and left_class is
// then not compared. An empty left is something else: "~a+b" is expected as a binary operation
// with nothing on its left.
struct SplitCase {
    const char* text;
    K kind;
    int rank;
    const char* left;  // nullptr for a unary operation
    C left_class;
    const char* right;
    C right_class;
};

class SplitExpression : public ::testing::TestWithParam<SplitCase> {};

// The operand as a statement names it.
std::string written(const OperandText& operand) {
    std::string text;
    append_operand(text, operand);
    return text;
}

// A test name made of the expression: letters and digits as they are, every
// other character spelt out, e.g. "a+b*c" becomes "a_plus_b_times_c".
std::string case_name(const ::testing::TestParamInfo<SplitCase>& info) {
    // GoogleTest allows only letters, digits and underscores in these names. Characters without an
    // entry here, such as the underscore itself, become an underscore.
    static constexpr std::pair<char, const char*> spelt[] = {
        {'=', "is"},    {'+', "plus"},  {'-', "minus"}, {'*', "times"}, {'/', "over"},
        {'(', "open"},  {')', "close"}, {'~', "not"},   {'&', "and"},   {'.', "point"},
    };
    std::string name;
    for (const char c : std::string_view(info.param.text)) {
        const auto word = std::find_if(std::begin(spelt), std::end(spelt), [c](const auto& s) { return s.first == c; });
        if (word == std::end(spelt)) {
            // The cast matters because std::isalnum is undefined for negative values other than
            // EOF, which a plain char can hold.
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        } else {
            // Adds the separator only where the previous word has not left one, so ")*(" becomes
            // "close_times_open" with single underscores.
            if (!name.empty() && name.back() != '_') name += '_';
            name += word->second;
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

TEST_P(SplitExpression, CutsAtPrincipalOperator) {
    const SplitCase& c = GetParam();
    Split split;
    ASSERT_TRUE(split_expression(c.text, split));
    EXPECT_EQ(split.operation.kind, c.kind);
    EXPECT_EQ(split.operation.rank, c.rank);
    EXPECT_EQ(split.operation.unary, c.left == nullptr);
    if (c.left) {
        EXPECT_EQ(written(split.left), c.left);
        EXPECT_EQ(split.left.operand_class, c.left_class);
    }
    EXPECT_EQ(written(split.right), c.right);
    EXPECT_EQ(split.right.operand_class, c.right_class);
}

// The cut falls at the operator of lowest rank, and at the leftmost of equals: "a-b-c" gives a and
// b-c, "~a+b" is cut at the complement. In these cases assignment ranks 0, addition 1,
// multiplication 2, a sign 3 and a function 4, and each open parenthesis adds 5. So the plus in
// "(a+b)" has 1 + 5 = 6, and the one in "a)+(b" has 1 - 5 = -4. Function names are found without
// parentheses and inside words: "cost" is cos of t, and "point" ends in an int with an empty
// operand.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitExpression,
    ::testing::Values(SplitCase{"x=a+b*c", K::assign, 0, "x", C::plain, "a+b*c", C::compound},
                      SplitCase{"a+b*c", K::add, 1, "a", C::plain, "b*c", C::compound},
                      SplitCase{"b*c", K::multiply, 2, "b", C::plain, "c", C::plain},
                      SplitCase{"(a+b)*(c-d)", K::multiply, 2, "(a+b)", C::compound, "(c-d)", C::compound},
                      SplitCase{"(a+b)", K::add, 6, "a", C::plain, "b", C::plain},
                      SplitCase{"-5+a", K::add, 1, "-5", C::compound, "a", C::plain},
                      SplitCase{"a*-b", K::multiply, 2, "a", C::plain, "-b", C::compound},
                      SplitCase{"-b", K::minus_sign, 3, nullptr, C::plain, "b", C::plain},
                      SplitCase{"-a-b", K::subtract, 1, "-a", C::compound, "b", C::plain},
                      SplitCase{"a-b-c", K::subtract, 1, "a", C::plain, "b-c", C::compound},
                      SplitCase{"a/b*c", K::divide, 2, "a", C::plain, "b*c", C::compound},
                      SplitCase{"~a+b", K::complement, 1, "", C::plain, "a+b", C::compound},
                      SplitCase{"sin(a+b)", K::sin, 4, nullptr, C::plain, "(a+b)", C::compound},
                      SplitCase{"arctan(x)", K::arctan, 4, nullptr, C::plain, "x", C::plain},
                      SplitCase{"sign(a)", K::sign, 4, nullptr, C::plain, "a", C::plain},
                      SplitCase{"cost", K::cos, 4, nullptr, C::plain, "t", C::plain},
                      SplitCase{"point", K::int_part, 4, nullptr, C::plain, "", C::plain},
                      SplitCase{"x=table_p3", K::assign, 0, "x", C::plain, "table_p(3)", C::table},
                      SplitCase{"table_p(i+1)", K::add, 6, "table_p(i)", C::table, "1", C::plain},
                      SplitCase{"a)+(b", K::add, -4, "a", C::plain, "b", C::plain}),
    case_name);

TEST(SplitExpression, TextWithoutOperatorIsNotSplit) {
    Split split;
    EXPECT_FALSE(split_expression("var1", split));
    EXPECT_FALSE(split_expression("", split));
}

// Parentheses go first, even from the middle of a name, and the table element is formed from what
// is left: "ta(ble_)p3" becomes table_p3 and then "table_p(3)". With nothing after "table_" the
// index is empty. The prefix "x=" makes each text the right operand of an assignment.
TEST(SplitExpression, RemovesParenthesesAndFormsTableElementsOfOperands) {
    struct Case {
        const char* operand;
        const char* normal;
        C operand_class;
    } cases[] = {{"(5)", "5", C::plain},
                 {"table_p(3)", "table_p(3)", C::table},
                 {"((table_v7))", "table_v(7)", C::table},
                 {"ta(ble_)p3", "table_p(3)", C::table},
                 {"table_", "table_()", C::table},
                 {"a+b", "a+b", C::compound}};
    for (const Case& c : cases) {
        Split split;
        const std::string text = std::string("x=") + c.operand;  // the operands are views of it
        ASSERT_TRUE(split_expression(text, split)) << c.operand;
        EXPECT_EQ(written(split.right), c.normal);
        EXPECT_EQ(split.right.operand_class, c.operand_class) << c.operand;
    }
}

// Flattening splits the operands of one statement as ranges of it, from the
// matches found once: the same cuts as splitting each operand's own text.
TEST(SplitRange, CutsAnOperandAsItsOwnTextIsCut) {
    // The right side starts at index 2. Its principal minus stands at index 17 of the statement
    // and at 15 of the operand's own text, which is why operand.from is added in the comparisons
    // below.
    const std::string statement = "x=abs(a*table_p3)-sin(b+c)/2";
    ExpressionMatches found;
    ASSERT_TRUE(find_matches(statement, found));
    Split whole;
    ASSERT_TRUE(split_range(statement, found, 0, statement.size(), whole));
    const OperandText& operand = whole.right;
    ASSERT_EQ(operand.operand_class, C::compound);
    Split in_place;
    Split alone;
    ASSERT_TRUE(split_range(statement, found, operand.from, operand.to, in_place));
    // The substring is a temporary that ends with this line, so only kinds, ranks, classes and
    // offsets of the result may be used afterwards, not its text.
    ASSERT_TRUE(split_expression(statement.substr(operand.from, operand.to - operand.from), alone));
    EXPECT_EQ(in_place.operation.kind, alone.operation.kind);
    EXPECT_EQ(in_place.operation.rank, alone.operation.rank);
    EXPECT_EQ(in_place.operation.position, operand.from + alone.operation.position);
    EXPECT_EQ(in_place.left.to, operand.from + alone.left.to);
    EXPECT_EQ(in_place.right.from, operand.from + alone.right.from);
    EXPECT_EQ(in_place.right.operand_class, alone.right.operand_class);
}

// The three matches are "=", "+" and "*"; parentheses are not counted among them. "x=a)+(b" has as
// many closing as opening ones and still fails, because one closes before any is open.
TEST(FindMatches, SaysWhetherTheParenthesesBalance) {
    ExpressionMatches found;
    EXPECT_TRUE(find_matches("x=(a+b)*c", found));
    EXPECT_EQ(found.matches.size(), 3u);
    EXPECT_FALSE(find_matches("x=a)+(b", found));
    EXPECT_FALSE(find_matches("x=(a+b", found));
}

}  // namespace
}  // namespace vorn::prep
