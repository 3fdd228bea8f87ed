// The keyword reference: an entry for every word, the arguments described from
// the motion rows, ranges the compiler really accepts, and the pages made from it.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "lex/keywords.h"
#include "motion/value_list_checks.h"
#include "reference/keyword_reference.h"
#include "reference/keyword_rows.h"
#include "reference/reference_pages.h"
#include "support/compile.h"

namespace vorn {
namespace {

// Walks from the compiler's keyword list to the reference, so a word added to the language without
// an entry fails here. The count of entries must also equal the number of statement codes.
TEST(KeywordReference, EveryWordHasItsEntryInAnyCase) {
    EXPECT_EQ(keyword_references().size(), std::size(statement_codes));
    for (const Keyword& keyword : all_keywords()) {
        const KeywordReference* entry = find_keyword_reference(keyword.word);
        ASSERT_NE(entry, nullptr) << keyword.word;
        EXPECT_EQ(entry->statement, keyword.statement_code) << keyword.word;
        EXPECT_FALSE(entry->kind.empty() || entry->signature.empty() || entry->summary.empty()) << keyword.word;
        EXPECT_EQ(entry->signature.find('%'), std::string_view::npos) << keyword.word;
        // Several words can share one entry. A word that is not the entry's main spelling has to
        // appear in its alias text, which is searched as a plain substring.
        if (entry->keyword != keyword.word) {
            EXPECT_NE(entry->aliases.find(keyword.word), std::string_view::npos);
        }
    }
    // Compares pointers: both spellings must lead to the same entry object, not merely to equal
    // text.
    EXPECT_EQ(find_keyword_reference("RelMove"), find_keyword_reference("rel_axmove_slave"));
    EXPECT_EQ(find_keyword_reference("nosuch"), nullptr);
    EXPECT_EQ(find_keyword_reference(""), nullptr);
}

// The entries that say TURBO refuses them are the statements the compiler refuses there.
TEST(KeywordReference, TheTurboRefusalsAreTheCompilers) {
    // Runs over the entries rather than the words and compares in both directions: a statement
    // that is refused but not noted fails just like a note without a refusal.
    for (const KeywordReference& entry : keyword_references())
        EXPECT_EQ(entry.turbo_note.starts_with("refused"), value_list_rows::turbo_refuses(entry.statement)) << entry.keyword;
}

// For numbered words the number asked for must show up in the text: "pos3" gives "axis 3",
// "var128" gives "User variable 128". The signature is compared whole, the summary only as far as
// the expected beginning goes.
TEST(KeywordReference, EntriesSpellOutTheirWord) {
    struct Case {
        std::string_view word, signature, summary;
    };
    for (const Case& test : {Case{"pos3", "pos3", "The actual position of axis 3."},
                             Case{"var128", "var128 = expression", "User variable 128: "},
                             Case{"inp5_reg", "inp5_reg & mask", "Input register 5: "},
                             Case{"axmove", "axmove(axes, acceleration, position, velocity, ...)", "Moves"},
                             Case{"reset", "reset(signature, signature)", "Resets"},
                             Case{"sighll", "sighll()", "Signals"}}) {
        const KeywordReference* entry = find_keyword_reference(test.word);
        ASSERT_NE(entry, nullptr) << test.word;
        EXPECT_EQ(entry->signature, test.signature);
        EXPECT_EQ(entry->summary.substr(0, test.summary.size()), test.summary);
    }
}

// One argument of a word and the texts expected for it. The index counts from 0, so for axmove 0
// is the axes code and 3 the velocity. An empty unit or range means that the entry gives none.
struct ArgumentCase {
    std::string_view word;
    size_t index;
    std::string_view name, unit, range;
};

// Ranges are compared as the reader sees them, wording included: excluded ends, lists of allowed
// values and the source of a configured value are all part of the text.
TEST(KeywordReference, ArgumentsCarryTheFormsOfTheirRows) {
    for (const ArgumentCase& test : {
             ArgumentCase{"delay", 0, "time", "", "0 to 65535"},
             ArgumentCase{"axmove", 0, "axes", "", ""},
             ArgumentCase{"axmove", 1, "acceleration", "", "0 to 2"},
             ArgumentCase{"axmove", 3, "velocity", "", "-1024 to 1024"},
             ArgumentCase{"segment_t", 1, "time1", "", "0 to 8388607"},
             ArgumentCase{"trq_limit", 1, "limit", "V", "-10 to 9.9997"},
             ArgumentCase{"pos_preset", 1, "position", "", "-2147483647 to 2147483647 (both ends excluded)"},
             ArgumentCase{"gear", 2, "ratio", "", "-256 to 255.9921875, at least 0.0078125 in size"},
             ArgumentCase{"gear_probe", 2, "probe", "", "1, 2, 4 or 8"},
             ArgumentCase{"cubic_scale", 1, "factor", "", "-2 to 2 (upper end excluded)"},
             ArgumentCase{"motor_par", 1, "value", "", "-32768 to 65535"},
             ArgumentCase{"maxacc", 1, "acceleration", "", "0 to 2"},
             ArgumentCase{"offset", 0, "axis", "", "1, 2, 4, 8, 16, 32, 64 or 128"},
             ArgumentCase{"btrate", 0, "rate", "", "0 to 3"},
             ArgumentCase{"reset", 1, "signature", "",
                          "the value of ZR6_RESET_SIGNATURE or of the registry's ResetSignature, 170 unless set"},
             ArgumentCase{"motor_tech", 1, "type", "", "ac_ind, brushless_dc or dc"},
             ArgumentCase{"vector4_block", 0, "block", "", "3, 12 or 15"},
             ArgumentCase{"cubic_rate", 0, "rate", "", "5 to 511"},
             ArgumentCase{"sin", 0, "x", "rad", "-2147483647 to 2147483647"},
         }) {
        const KeywordReference* entry = find_keyword_reference(test.word);
        ASSERT_NE(entry, nullptr) << test.word;
        // Guards the element access below; a row that lost an argument fails here instead of
        // reading past the end.
        ASSERT_LT(test.index, entry->arguments.size()) << test.word;
        const ArgumentReference& argument = entry->arguments[test.index];
        EXPECT_EQ(argument.name, test.name) << test.word;
        EXPECT_EQ(argument.unit, test.unit) << test.word;
        EXPECT_EQ(argument.range, test.range) << test.word;
    }
}

// repeated_from is the index of the first argument that belongs to the repeated group. For axmove
// it is 1, so the axes code is given once while acceleration, position and velocity follow for
// each axis. Words without a repeated group have -1 and an empty text.
TEST(KeywordReference, RepeatedGroupsSayHowOftenTheyRepeat) {
    struct Case {
        std::string_view word;
        int repeated_from;
        std::string_view repeats;
    };
    for (const Case& test : {Case{"axmove", 1, "for each selected axis"}, Case{"gear_pos", 2, "for each slave axis"},
                             Case{"pwm_freq", 1, "for each axis pair the axes code touches (axes 1-2, axes 3-4)"},
                             Case{"axmove_f", -1, ""}, Case{"circle", -1, ""}, Case{"delay", -1, ""}}) {
        const KeywordReference* entry = find_keyword_reference(test.word);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->repeated_from, test.repeated_from) << test.word;
        EXPECT_EQ(entry->repeats, test.repeats) << test.word;
    }
}

// The bounds of an argument's "low to high" range compile; a number just past either does not.
TEST(KeywordReference, RangesAreWhatTheCompilerAccepts) {
    struct Case {
        std::string_view word;
        size_t index;
        const char* statement;  // %s stands for the argument
    };
    // Only arguments whose range text starts with "low to high" can be listed, as both bounds are
    // read back from that text. The other arguments in each statement are fixed at values that
    // must compile by themselves; otherwise the accepted bounds would fail for the wrong reason.
    for (const Case& test : {Case{"delay", 0, "delay(%s)"}, Case{"axmove", 1, "axmove(1, %s, 0, 0)"},
                             Case{"axmove", 3, "axmove(1, 0, 0, %s)"}, Case{"trq_limit", 1, "trq_limit(1, %s)"},
                             Case{"motor_par", 1, "motor_par(1, %s)"}, Case{"gear", 2, "gear(1, 2, %s)"},
                             Case{"maxacc", 1, "maxacc(1, %s)"}, Case{"notch", 1, "notch(4, %s, 1)"},
                             Case{"kilim", 1, "kilim(1, %s)"}, Case{"pwm_freq", 1, "pwm_freq(1, %s)"},
                             Case{"cubic_rate", 0, "cubic_rate(%s)"}, Case{"segment_t", 1, "segment_t(1, %s, 0, 0)"}}) {
        const std::string range(find_keyword_reference(test.word)->arguments[test.index].range);
        double low = 0, high = 0;
        ASSERT_EQ(std::sscanf(range.c_str(), "%lf to %lf", &low, &high), 2) << test.word << ": " << range;
        // The distance past a bound is a thousandth of the span, but at least 0.001. For delay, 0
        // to 65535, it is 65.535, so -65.535 and 65600.535 must be refused; for an acceleration of
        // 0 to 2 it is 0.002.
        const double past = std::max(0.001, 0.001 * (high - low));
        for (const auto& [value, accepted] : {std::pair{low, true}, std::pair{high, true}, std::pair{low - past, false},
                                              std::pair{high + past, false}}) {
            char number[32], statement[128];
            // Ten significant digits keep bounds such as 8388607 exact; the six digits of a plain
            // %g would round it and test another value.
            std::snprintf(number, sizeof number, "%.10g", value);
            std::snprintf(statement, sizeof statement, test.statement, number);
            // A nonzero hllcode counts as a compiled statement, zero as a refused one.
            EXPECT_EQ(testing::compile_statement(statement).hllcode != 0, accepted) << statement << " for " << range;
        }
    }
}

// A row stands for one word or for a run of numbered words from first to last. A run is headed by
// both ends, joined by " ... ", and its signature on the pages is written with N in place of the
// number, as in "varN = expression". The signature looked up for its first word carries a real
// number instead, so the man page is searched for looked-up signatures of single-word rows only.
TEST(ReferencePages, EveryRowHasItsPlaceOnBothPages) {
    const std::string markdown = language_reference_markdown();
    const std::string man_page = language_reference_man_page();
    for (const KeywordRow& row : keyword_rows()) {
        std::string heading(keyword_word(row.first));
        if (row.last != row.first) heading += " ... " + std::string(keyword_word(row.last));
        EXPECT_NE(markdown.find("### `" + heading + "`\n"), std::string::npos) << heading;
        const std::string signature(find_keyword_reference(keyword_word(row.first))->signature);
        if (row.first == row.last) {
            EXPECT_NE(man_page.find("\\fB" + signature + "\\fR"), std::string::npos) << heading;
        }
    }
    EXPECT_NE(markdown.find("```\nvarN = expression\n```"), std::string::npos);
    EXPECT_NE(man_page.find("\\fBinpN_reg & mask\\fR"), std::string::npos);
    // Every line the page starts with "." is a request it means; text never starts a line with "." or "'".
    EXPECT_EQ(man_page.rfind(".TH VORN 7 ", 0), 0u);
    // The step relies on the page ending with a line end. Without one, find would return npos,
    // npos + 1 is 0, and the walk would start again at the top.
    for (size_t at = 0; at < man_page.size(); at = man_page.find('\n', at) + 1) {
        const std::string line = man_page.substr(at, man_page.find('\n', at) - at);
        // Both "." and "'" introduce a request in roff. Lines starting with "'" go on to the check
        // as well and fail there, since no accepted request begins that way.
        if (line.empty() || (line[0] != '.' && line[0] != '\'')) continue;
        // A request without arguments has no blank; find then gives npos and substr takes the
        // whole line.
        const std::string request = line.substr(0, line.find(' '));
        EXPECT_TRUE(request == ".TH" || request == ".SH" || request == ".TP" || request == ".RS" || request == ".RE" ||
                    request == ".IP" || request == ".I" || request == ".B" || request == ".BR")
            << line;
    }
}

}  // namespace
}  // namespace vorn
