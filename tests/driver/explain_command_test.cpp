/*
 * Checks how the explain command turns a word into a message, which stream and exit status answer
 * it, and whether the explanation table is complete. The first two tests call the functions
 * directly with string streams and need no files. The last one reads the source tree at run time
 * and holds the table against the messages named there, so it needs the sources in place where the
 * tests run.
 */
#include "driver/explain_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "output/message_explanations.h"

namespace vorn {
namespace {

// The prefix is taken in either case and may be left out, but what remains must be digits alone: a
// sign, a trailing letter or nothing at all names no message. 97 is the highest number here that
// names one and 98 is refused, as is a number too large for 32 bits.
TEST(ExplainCommand, NamesAMessageByNumberOrCode) {
    const struct {
        std::string word;
        std::optional<Message> named;
    } cases[] = {
        {"36", Message::INVALID_M},     {"VORN036", Message::INVALID_M}, {"vorn36", Message::INVALID_M},
        {"0", Message::NO_ERROR},       {"97", Message::TEXT_AFTER_END_MARKER},
        {"98", std::nullopt},           {"-1", std::nullopt},            {"+5", std::nullopt},
        {"VORN", std::nullopt},         {"3x", std::nullopt},            {"", std::nullopt},
        {"99999999999", std::nullopt},  {"VORNX1", std::nullopt},
    };
    for (const auto& test : cases) EXPECT_EQ(message_named(test.word), test.named) << test.word;
}

TEST(ExplainCommand, PrintsTheExplanationAndRefusesAnythingButOneMessage) {
    const struct {
        std::vector<std::string> words;
        // Status 0 needs exactly one word that names a message. No word, two valid words, an
        // unknown number and a message's own text all give 2.
        int status;
    } cases[] = {{{"VORN036"}, 0}, {{}, 2}, {{"36", "37"}, 2}, {{"98"}, 2}, {{"Invalid m"}, 2}};
    for (const auto& test : cases) {
        std::ostringstream output, diagnostics;
        EXPECT_EQ(explain_command(test.words, output, diagnostics), test.status) << test.words.size();
        // Just one of the two streams is written to: the explanation on success, the complaint on
        // refusal.
        EXPECT_EQ(output.str().empty(), test.status != 0);
        EXPECT_EQ(diagnostics.str().empty(), test.status == 0);
    }
    std::ostringstream output, diagnostics;
    explain_command(std::vector<std::string>{"36"}, output, diagnostics);
    // 19 is the length of the whole first line with its line end, so nothing may come before or
    // within it.
    EXPECT_EQ(output.str().substr(0, 19), "VORN036: Invalid m\n");
    EXPECT_NE(output.str().find("Why it comes: "), std::string::npos);
    EXPECT_NE(output.str().find("How to fix it: "), std::string::npos);
}

// A message the compiler's sources name (beyond the message tables) is one it
// reports: its explanation says why it comes and how to fix it.
TEST(ExplainCommand, EveryReportedMessageSaysWhyAndHowToFix) {
    std::string sources;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VORN_SOURCES)) {
        // The files of the message tables name messages without reporting them; reading them too
        // would make those messages count as reported.
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with("message")) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        sources.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // Number 0 is NO_ERROR, which needs no explanation.
    for (int number = 1; number < message_count(); ++number) {
        const auto message = static_cast<Message>(number);
        const MessageExplanation& explanation = message_explanation(message);
        EXPECT_FALSE(explanation.meaning.empty()) << number;
        // Cause and fix come as a pair: a message has both or neither.
        EXPECT_EQ(explanation.cause.empty(), explanation.fix.empty()) << number;
        const std::string named = "Message::" + std::string(message_identifier(message));
        // The character after the name ends it, so a longer identifier that begins with the same
        // letters does not count as a mention of this one.
        const bool reported = sources.find(named + ")") != std::string::npos ||
                              sources.find(named + ",") != std::string::npos ||
                              sources.find(named + "}") != std::string::npos ||
                              sources.find(named + ";") != std::string::npos ||
                              sources.find(named + "\n") != std::string::npos;
        if (reported) {
            EXPECT_FALSE(explanation.cause.empty()) << named << " is reported but not explained";
        }
    }
}

}  // namespace
}  // namespace vorn
