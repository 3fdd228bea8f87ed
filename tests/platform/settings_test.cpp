// The controller settings: environment variables first, then the registry.
#include <gtest/gtest.h>

#include <map>

#include "platform/settings.h"

namespace vorn::platform {
namespace {

using enum RegistryDword::State;

// Plays the environment and the registry for read_settings. Both lookups capture this and search
// the maps when they are called, so a later change to a map shows in the next call. The object
// must stay alive and in place as long as a lookup, or settings that still use one, can be called.
struct Surroundings {
    std::map<std::string, std::string> variables;
    std::map<std::string, RegistryDword, std::less<>> registry;  // by value name; a name not there is absent

    // Keeps a variable that is not set (nullopt) apart from one set to an empty string, so that
    // read_settings decides what an empty one means.
    VariableLookup variable() const {
        return [this](const std::string& name) -> std::optional<std::string> {
            const auto it = variables.find(name);
            return it == variables.end() ? std::nullopt : std::optional(it->second);
        };
    }
    RegistryLookup registry_lookup() const {
        return [this](std::string_view name) {
            // The name comes as a string_view; the map's std::less<> lets find compare it
            // directly, which the default comparator of a string map would not allow.
            const auto it = registry.find(name);
            return it == registry.end() ? RegistryDword{} : it->second;
        };
    }
};

// Passes nullptr for the registry lookup, so reading must work from the variables and the defaults
// alone.
TEST(Settings, ReadsExpansionCountAndResetSignatureWithDefaults) {
    Surroundings surroundings;
    Settings s = read_settings(surroundings.variable(), nullptr).settings;
    EXPECT_EQ(s.io_expansion(), 0);
    EXPECT_EQ(s.reset_signature, 170);
    surroundings.variables = {{"ZR6_IOEXP", "3"}, {"ZR6_RESET_SIGNATURE", "0x55"}};
    s = read_settings(surroundings.variable(), nullptr).settings;
    EXPECT_EQ(s.io_expansion(), 3);
    EXPECT_EQ(s.reset_signature, 0x55);
    // One text that is no number and one number just past the largest signature, 255: both
    // settings go back to their defaults, 0 and 170, rather than keep what the last reading gave.
    surroundings.variables = {{"ZR6_IOEXP", "three"}, {"ZR6_RESET_SIGNATURE", "256"}};
    s = read_settings(surroundings.variable(), nullptr).settings;
    EXPECT_EQ(s.io_expansion(), 0);
    EXPECT_EQ(s.reset_signature, 170);
}

struct SettingsCase {
    const char* what;
    Surroundings surroundings;
    int io_expansion;
    int reset_signature;
    const char* warning;  // a part of the one warning expected; "": none
};

// A setting comes from its variable if that is not empty, else from the registry, else from the
// default. A variable that is set but malformed ends the search: "2x" gives 0 although the
// registry holds 2.
TEST(Settings, TakeTheVariablesBeforeTheRegistryAndWarnOfWhatCannotServe) {
    const RegistryDword two{value, 2}, eighty_five{value, 85};
    // In a case the first inner braces fill the variables and the second the registry. The numbers
    // sit at the edges: 4294967296 is 2^32, one past 32 bits; 0xFFFFFFFF in the registry reads as
    // -1; "010" is 10, not octal 8. A registry IOExp that cannot serve gives 0 silently, while
    // such a ResetSignature gives a warning.
    const SettingsCase cases[] = {
        {"nothing set", {}, 0, 170, ""},
        {"the registry", {{}, {{"IOExp", two}, {"ResetSignature", eighty_five}}}, 2, 85, ""},
        {"the variables first",
         {{{"ZR6_IOEXP", "3"}, {"ZR6_RESET_SIGNATURE", "0x55"}}, {{"IOExp", two}, {"ResetSignature", eighty_five}}},
         3,
         0x55,
         ""},
        {"an empty variable is unset", {{{"ZR6_IOEXP", ""}}, {{"IOExp", two}}}, 2, 170, ""},
        {"a malformed variable: the default, not the registry",
         {{{"ZR6_IOEXP", "2x"}}, {{"IOExp", two}}},
         0,
         170,
         "ZR6_IOEXP is \"2x\""},
        {"a count beyond 32 bits", {{{"ZR6_IOEXP", "4294967296"}}, {}}, 0, 170, "ZR6_IOEXP"},
        {"a negative count is a number", {{{"ZR6_IOEXP", "-1"}}, {}}, -1, 170, ""},
        {"a hexadecimal count", {{{"ZR6_IOEXP", "0x0C"}}, {}}, 12, 170, ""},
        {"a leading zero is decimal", {{{"ZR6_RESET_SIGNATURE", "010"}}, {}}, 0, 10, ""},
        {"blanks around a number", {{{"ZR6_RESET_SIGNATURE", " 5"}}, {}}, 0, 170, "ZR6_RESET_SIGNATURE is \" 5\""},
        {"a signature out of range", {{{"ZR6_RESET_SIGNATURE", "-1"}}, {}}, 0, 170, "not a number from 0 to 255"},
        {"a hexadecimal sign", {{{"ZR6_RESET_SIGNATURE", "0x-5"}}, {}}, 0, 170, "ZR6_RESET_SIGNATURE"},
        {"IOExp of another type", {{}, {{"IOExp", {other_type}}}}, 0, 170, ""},
        {"IOExp unreadable", {{}, {{"IOExp", {unreadable}}}}, 0, 170, ""},
        {"IOExp as a 32-bit integer", {{}, {{"IOExp", {value, 0xFFFFFFFF}}}}, -1, 170, ""},
        {"ResetSignature of another type",
         {{}, {{"ResetSignature", {other_type}}}},
         0,
         170,
         "ResetSignature under HKEY_CURRENT_USER\\SOFTWARE\\ZR6 is not a REG_DWORD"},
        {"ResetSignature unreadable",
         {{}, {{"ResetSignature", {unreadable}}}},
         0,
         170,
         "ResetSignature under HKEY_CURRENT_USER\\SOFTWARE\\ZR6 cannot be read"},
        {"ResetSignature out of range",
         {{}, {{"ResetSignature", {value, 256}}}},
         0,
         170,
         "ResetSignature under HKEY_CURRENT_USER\\SOFTWARE\\ZR6 is 256, not a number from 0 to 255"},
        {"ResetSignature's variable first",
         {{{"ZR6_RESET_SIGNATURE", "7"}}, {{"ResetSignature", {other_type}}}},
         0,
         7,
         ""},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The lookups point into the case, which lives in the array to the end of the test, so
        // io_expansion() below can still search its registry.
        const SettingsReading reading = read_settings(c.surroundings.variable(), c.surroundings.registry_lookup());
        EXPECT_EQ(reading.settings.io_expansion(), c.io_expansion);
        EXPECT_EQ(reading.settings.reset_signature, c.reset_signature);
        if (*c.warning) {
            // ASSERT leaves the test here, because the next lines index warnings[0] and need the
            // element to exist.
            ASSERT_EQ(reading.warnings.size(), 1u);
            EXPECT_NE(reading.warnings[0].find(c.warning), std::string::npos) << reading.warnings[0];
            EXPECT_NE(reading.warnings[0].find("is used\n"), std::string::npos) << reading.warnings[0];
        } else {
            // The streamed warnings[0] is evaluated when the expectation fails, that is when there
            // is a warning to show; with an empty vector it is not touched.
            EXPECT_TRUE(reading.warnings.empty()) << reading.warnings[0];
        }
    }
}

// One bad value comes from a variable and one from the registry. Comparing the whole vector fixes
// the wording and the order too: the count's warning stands before the signature's.
TEST(Settings, WarningsNameTheValueWhatIsWrongAndWhatIsUsed) {
    Surroundings surroundings{{{"ZR6_IOEXP", "two"}}, {{"ResetSignature", {value, 300}}}};
    const SettingsReading reading = read_settings(surroundings.variable(), surroundings.registry_lookup());
    EXPECT_EQ(reading.warnings,
              (std::vector<std::string>{"vornc: warning: ZR6_IOEXP is \"two\", not a 32-bit whole number; 0 is used\n",
                                        "vornc: warning: the registry value ResetSignature under "
                                        "HKEY_CURRENT_USER\\SOFTWARE\\ZR6 is 300, not a number from 0 to 255; 170 is "
                                        "used\n"}));
}

// IOExp is read each time a statement asks for it, not once.
TEST(Settings, ReadTheRegistryCountAfreshEachTime) {
    Surroundings surroundings{{}, {{"IOExp", {value, 1}}}};
    const Settings settings = read_settings(surroundings.variable(), surroundings.registry_lookup()).settings;
    EXPECT_EQ(settings.io_expansion(), 1);
    // The settings were read before this line and still give 4, since the lookup goes back to the
    // map. Erasing the name then gives the default 0, not the last count seen.
    surroundings.registry["IOExp"] = {value, 4};
    EXPECT_EQ(settings.io_expansion(), 4);
    surroundings.registry.erase("IOExp");
    EXPECT_EQ(settings.io_expansion(), 0);
}

}  // namespace
}  // namespace vorn::platform
