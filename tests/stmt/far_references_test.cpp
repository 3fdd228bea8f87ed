// References that travel in one 16-bit word: label indices, the PLC start index,
// the forward distances of IF, ELSE and WHILE and the next index of wait_until. In a program of more than
// 65535 instructions a reference beyond that word's reach is refused rather than
// sent with its upper bits cut off; one at the reach is still sent.
#include <gtest/gtest.h>

#include <string>

#include "support/compile.h"
#include "support/repeated.h"

namespace vorn::testing {
namespace {

std::string fillers(int count) { return repeated("int_host(1)\n", count); }

struct FarReferenceCase {
    std::string name;
    // The program with `filler_count` one-instruction statements in the middle.
    std::string (*program)(int filler_count);
    int fillers_at_reach;   // the reference is then exactly the largest that fits
    int referring_index;    // the instruction that carries it
    int word;               // and the word it is in
    uint16_t reach;         // its value then
    int refused_column;     // the caret with one filler more
};

const FarReferenceCase cases[] = {
    // main: call at 1, fillers from 2, end, sub: at fillers + 3.
    {"call", [](int n) { return "main:\ncall(sub)\n" + fillers(n) + "end\nsub:\nret()\nend\n"; }, 65532, 1, 0,
     0xFFFF, 6},
    // run at 1, end, a: fillers from 3, end, main: at fillers + 4.
    {"run_m_program",
     [](int n) { return "plc_program:\nrun_m_program(main)\nend\na:\n" + fillers(n) + "end\nmain:\nend\n"; },
     65531, 1, 1, 0xFFFF, 15},
    // 0xFFFF in the PLC entry means no PLC program, so its start stops one short.
    {"plc_program", [](int n) { return "a:\n" + fillers(n) + "end\nplc_program:\nend\n"; }, 65532, 0, 0, 0xFFFE, 1},
    // if at 1, fillers from 2, endif at fillers + 2: distance fillers + 2.
    {"if", [](int n) { return "a:\nif (var1 > 0)\n" + fillers(n) + "endif\nend\n"; }, 65533, 1, 2, 0xFFFF, 1},
    {"while", [](int n) { return "a:\nwhile (var1 > 0)\n" + fillers(n) + "wend\nend\n"; }, 65533, 1, 2, 0xFFFF, 1},
    // else at 2, fillers from 3, endif at fillers + 3: distance fillers + 2.
    {"else", [](int n) { return "a:\nif (var1 > 0)\nelse\n" + fillers(n) + "endif\nend\n"; }, 65533, 2, 0, 0xFFFF,
     1},
    // fillers from 1, wait_until at fillers + 1: the next index fillers + 2.
    {"wait_until", [](int n) { return "a:\n" + fillers(n) + "wait_until (var1 > 0)\nend\n"; }, 65533, 65534, 2,
     0xFFFF, 1},
};

TEST(FarReferences, AreSentAtTheReachOfTheirWordAndRefusedBeyondIt) {
    for (const FarReferenceCase& c : cases) {
        const CompileResult at_reach = compile_program(c.program(c.fillers_at_reach));
        EXPECT_TRUE(at_reach.reports.empty()) << c.name;
        ASSERT_GT(at_reach.instructions.size(), static_cast<size_t>(c.referring_index)) << c.name;
        EXPECT_EQ(at_reach.instructions[c.referring_index].words.at(c.word), c.reach) << c.name;

        const CompileResult beyond = compile_program(c.program(c.fillers_at_reach + 1));
        ASSERT_EQ(beyond.reports.size(), 1u) << c.name;
        EXPECT_EQ(beyond.reports[0].text, "***ERROR: Number out of range.") << c.name;
        EXPECT_EQ(beyond.reports[0].column, c.refused_column) << c.name;
        EXPECT_TRUE(beyond.error_status) << c.name;
    }
}

}  // namespace
}  // namespace vorn::testing
