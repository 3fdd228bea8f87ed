// The date text of the listing's page header.
#include <gtest/gtest.h>

#include <utility>

#include "platform/clock.h"

namespace vorn::platform {
namespace {

// The calendar is the program's own: every year gives the same text on every platform.
TEST(Clock, SourceDateEpochGivesTheUtcDateText) {
    // The lookup captures this by reference, so each assignment in the loop below changes what the
    // next start_time call sees, without touching the real environment.
    std::string epoch;
    VariableLookup lookup = [&](const std::string& name) -> std::optional<std::string> {
        if (name == "SOURCE_DATE_EPOCH") return epoch;
        return std::nullopt;
    };
    // The text has the form of C's asctime: the day is padded with a blank to two columns and a
    // line end closes it.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "Thu Jan  1 00:00:00 1970\n"},
        {"951782400", "Tue Feb 29 00:00:00 2000\n"},   // a century's leap day
        {"1709251199", "Thu Feb 29 23:59:59 2024\n"},  // a leap day's last second
        {"1767225600", "Thu Jan  1 00:00:00 2026\n"},
        {"4107542399", "Sun Feb 28 23:59:59 2100\n"},  // 2100 is no leap year
        {"4107542400", "Mon Mar  1 00:00:00 2100\n"},
        {"32503680000", "Wed Jan  1 00:00:00 3000\n"},
        {"95617583999", "Tue Dec 31 23:59:59 4999\n"},
        {"253402300799", "Fri Dec 31 23:59:59 9999\n"},  // the latest accepted
    };
    for (const auto& [seconds, text] : cases) {
        epoch = seconds;
        EXPECT_EQ(date_text(start_time(lookup)), text) << seconds;
    }
}

// An unset and an empty variable both count as valid. Otherwise only digits pass, with no sign,
// blank, exponent or hex prefix, up to 253402300799. The 23-digit value would not fit in 64 bits,
// so it must be refused and not wrap round into the range.
TEST(Clock, SourceDateEpochMustBeADecimalNumberOfSecondsUpToTheYear9999) {
    std::optional<std::string> value;
    VariableLookup lookup = [&](const std::string& name) { return name == "SOURCE_DATE_EPOCH" ? value : std::nullopt; };
    struct Case {
        std::optional<std::string> value;
        bool valid;
    };
    const Case cases[] = {{std::nullopt, true},         {"", true},       {"0", true},  {"253402300799", true},
                          {"253402300800", false},      {"-1", false},    {"+5", false}, {" 5", false},
                          {"5 ", false},                {"1e9", false},   {"0x10", false},
                          {"67768036191676799", false}, {"99999999999999999999999", false}};
    for (const Case& c : cases) {
        value = c.value;
        // Keeps the unset case apart from the empty one in a failure message.
        SCOPED_TRACE(value.value_or("(unset)"));
        const auto problem = source_date_epoch_problem(lookup);
        EXPECT_EQ(!problem, c.valid);
        if (problem) {
            // The message has to name the variable, so that the user can tell which setting to
            // correct.
            EXPECT_NE(problem->find("SOURCE_DATE_EPOCH"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace vorn::platform
