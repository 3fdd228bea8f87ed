// The fixed tables and lines of the language at their bound and one past it,
// through the whole run. Where one side of a bound is tested beside its
// feature, a comment names that test and only the other side is here.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/compile.h"
#include "support/repeated.h"

namespace vorn::testing {
namespace {

const std::string plc = "plc_program:\nend\n";
const std::string condition = " (var1 == var2)\n";

// A library of one macro whose body line is "end ;" and the argument.
const std::map<std::string, std::string> comment_macro = {
    {"hll/system.lib", "#start_macro\nm p\nend ;p\n#end_macro\n"}};

// "x=a..a*b..b+c": the first line flattening makes is "var121 = a..a * b..b",
// 12 characters, the operand letters and the line end.
std::string flattened_product(int letters) {
    const auto left = static_cast<size_t>(letters / 2), right = static_cast<size_t>(letters) - left;
    return "x=" + std::string(left, 'a') + "*" + std::string(right, 'b') + "+c\n";
}

// A condition of 98 words, the fullest one there is: 4 words, then 6 for each
// comparison with a controller float and 4 for each other one (an even count
// always, so never 99). One more comparison is refused: condition_test.cpp.
const std::string fullest_condition = "wait_until (" + repeated("(pos1 > 1) and ", 15) + "(var1 == var2))\n";

struct BoundCase {
    std::string name;
    std::string source;
    std::map<std::string, std::string> files;
    std::string CompileResult::*output;  // where the sign of the bound shows
    std::string sign;                    // present past the bound, absent at it
    bool past_bound;
};

TEST(Bounds, HoldAtTheBoundAndActOnePastIt) {
    const BoundCase cases[] = {
        // A source line is read in pieces of 255 characters, its line end included;
        // the line end of a longer one is a line of its own, echoed after the cut piece.
        {"line of 255 characters", "plc_program:\n" + std::string(251, ' ') + "end\n", {}, &CompileResult::listing,
         "   3    1: \n", false},
        {"line of 256 characters", "plc_program:\n" + std::string(252, ' ') + "end\n", {}, &CompileResult::listing,
         "   3    1: \n", true},
        {"macro line of 255 characters", "plc_program:\nm " + std::string(249, 'x') + "\n", comment_macro,
         &CompileResult::log, "Line longer than 255 characters after macro expansion", false},
        {"macro line of 256 characters", "plc_program:\nm " + std::string(250, 'x') + "\n", comment_macro,
         &CompileResult::log, "Line longer than 255 characters after macro expansion", true},
        {"flattened line of 255 characters", plc + flattened_product(242), {}, &CompileResult::log,
         "Line longer than 255 characters after flattening", false},
        {"flattened line of 256 characters", plc + flattened_product(243), {}, &CompileResult::log,
         "Line longer than 255 characters after flattening", true},
        // One past: structure_flow_test.cpp (the IF stack at its bound too).
        {"256 open WHILEs", repeated("while" + condition, 256) + repeated("wend\n", 256), {}, &CompileResult::log,
         "WHILE stack overflow", false},
        {"1024 IFs", repeated("if" + condition + "endif\n", 1024), {}, &CompileResult::log, "IF array overflow", false},
        {"1024 WHILEs", repeated("while" + condition + "wend\n", 1024), {}, &CompileResult::log,
         "WHILE array overflow", false},
        {"condition of 98 words", plc + fullest_condition, {}, &CompileResult::log, "Too Many Arguments", false},
        // One past: diagnostics_test.cpp.
        {"1000 errors", plc + repeated("$\n", 1000), {}, &CompileResult::log, "TOO MANY SYNTAX ERRORS", false},
        {"1000 warnings", plc + "a:\n" + repeated("run_m_program(a, a)\n", 1000) + "end\n", {}, &CompileResult::log,
         "TOO MANY WARNINGS", false},
        {"1001 warnings", plc + "a:\n" + repeated("run_m_program(a, a)\n", 1001) + "end\n", {}, &CompileResult::log,
         "TOO MANY WARNINGS", true},
    };
    for (const BoundCase& c : cases) {
        const CompileResult result = compile_program(c.source, {.files = c.files});
        EXPECT_EQ((result.*c.output).find(c.sign) != std::string::npos, c.past_bound) << c.name;
    }
}

}  // namespace
}  // namespace vorn::testing
