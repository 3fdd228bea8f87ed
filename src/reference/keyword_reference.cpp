// The keyword reference made from the keyword rows: one entry per keyword, a
// family row spelled out for each of its words, a controller command's
// arguments described from the value forms of its motion row.
#include "reference/keyword_reference.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "lex/keywords.h"
#include "lex/scanner.h"
#include "motion/fixed_argument_rows.h"
#include "motion/value_list_rows.h"
#include "output/format.h"
#include "platform/settings.h"
#include "reference/keyword_rows.h"

namespace vorn {
namespace {

using value_list_rows::Header;

// Code 5, with bits 0 and 2 set, selects axes 1 and 3. These shared descriptions view string
// literals, so header_arguments can copy them into a list without storing any text.
constexpr ArgumentReference axes_argument{"axes", "an axes code: bit k selects axis k + 1", "", ""};
constexpr ArgumentReference master_argument{"master", "an axes code that selects one axis", "", ""};
constexpr ArgumentReference slave_argument{"slave", "an axes code without the master's axis", "", ""};
constexpr ArgumentReference probe_argument{"probe", "a probe input", "", "1, 2, 4 or 8"};

// The arguments before the values of a value list.
std::vector<ArgumentReference> header_arguments(Header header) {
    // axes_number gives the same single argument as axes. The order of the arguments matters: the
    // signature prints them as they stand here, in front of the values.
    switch (header) {
    case Header::none: return {};
    case Header::axes:
    case Header::axes_number: return {axes_argument};
    case Header::two_axes: return {{"axes", "an axes code that selects exactly two axes", "", ""}};
    case Header::paired_axes: return {{"axes", "an axes code; axes 1-2 and axes 3-4 count as pairs", "", ""}};
    // Bits 0-1 are axes 1-2 and bits 2-3 are axes 3-4, so 3 and 12 name one pair and 15 names
    // both.
    case Header::block_code: return {{"block", "an axes code of axis pairs", "", "3, 12 or 15"}};
    case Header::master_slave: return {master_argument, slave_argument};
    case Header::master_slave_gear_probe:
    case Header::master_slave_cam_probe: return {master_argument, slave_argument, probe_argument};
    case Header::filter_and_axes: return {{"m", "a number", "", ""}, axes_argument};
    }
    return {};
}

std::string form_text(const ValueForm& form) {
    switch (form.accept) {
    case Accept::number: {
        std::string text = form.variable ? "a number or a user variable" : "a number";
        // With a scale of 1 a scaled and an unscaled number are the same, so the remark is left
        // out.
        if (form.scale != 1 && !form.scale_hex) text += "; a hexadecimal number is taken unscaled";
        return text;
    }
    case Accept::single_axis: return "a single-axis code";
    case Accept::probe_input: return "a probe input";
    case Accept::reset_signature: return "the reset signature";
    case Accept::switch_state: return "a switch";
    case Accept::autostart_state: return "a switch word";
    case Accept::motor_type: return "a motor type word";
    }
    return {};
}

std::string range_text(const ValueForm& form) {
    switch (form.accept) {
    // Numbers leave the switch for the computed range below; the other forms accept a fixed set
    // and return it as literal text.
    case Accept::number: break;
    case Accept::single_axis: return "1, 2, 4, 8, 16, 32, 64 or 128";
    case Accept::probe_input: return "1, 2, 4 or 8";
    case Accept::reset_signature:
        // The text is built once and names the default signature; it does not look up the value in
        // force.
        return format("the value of ZR6_RESET_SIGNATURE or of the registry's ResetSignature, %d unless set",
                      platform::default_reset_signature);
    case Accept::switch_state: return "0, 1, on or off";
    case Accept::autostart_state: return "on or off";
    case Accept::motor_type: return "ac_ind, brushless_dc or dc";
    }
    const Range range = written_range(form);
    // One infinite end is enough to leave the range empty, which readers of ArgumentReference take
    // as no limit stated.
    if (!std::isfinite(range.low) || !std::isfinite(range.high)) return {};
    // Twelve significant digits print a bound such as 2147483647 in full, where plain %g would
    // give 2.14748e+09.
    std::string text = format("%.12g to %.12g", range.low, range.high);
    if (range.ends == Range::open) text += " (both ends excluded)";
    if (range.ends == Range::closed_open) text += " (upper end excluded)";
    // A form with a message for zero also gets its smallest step: a scale of 1000 adds "at least
    // 0.001 in size".
    if (form.zero_message != Message::NO_ERROR) text += format(", at least %.12g in size", 1 / form.scale);
    return text;
}

std::vector<std::string_view> split_names(std::string_view names) {
    std::vector<std::string_view> split;
    for (size_t at = 0; at < names.size();) {
        // Past the last blank find gives npos, which min turns into the end of the text. For
        // "ratio position" the ends are 5 and 14; a doubled blank makes end equal at and adds no
        // name.
        const size_t end = std::min(names.find(' ', at), names.size());
        if (end > at) split.push_back(names.substr(at, end - at));
        at = end + 1;
    }
    return split;
}

class Reference {
public:
    // The table is indexed directly by statement code; -1 stays wherever a code has no keyword
    // row.
    Reference() : index_by_code_(static_cast<size_t>(highest_statement_code) + 1, -1) {
        for (const KeywordRow& row : keyword_rows())
            for (int code = static_cast<int>(row.first); code <= static_cast<int>(row.last); ++code)
                add(row, static_cast<TokenKind>(code), code - static_cast<int>(row.first) + 1);
    }

    std::span<const KeywordReference> entries() const { return entries_; }

    const KeywordReference* find(TokenKind code) const {
        // Codes outside the table must be turned away before indexing, since
        // find_keyword_reference passes on whatever the word lookup returned.
        const int code_number = static_cast<int>(code);
        if (code_number < 0 || code_number >= static_cast<int>(index_by_code_.size())) return nullptr;
        const int index = index_by_code_[static_cast<size_t>(code_number)];
        return index < 0 ? nullptr : &entries_[static_cast<size_t>(index)];
    }

private:
    // Stores a composed text for the life of the object and returns a view of it. Entries hold
    // views, so a text made at run time has to pass through here; literals need not.
    std::string_view keep(std::string text) { return texts_.emplace_back(std::move(text)); }

    ArgumentReference described(std::string_view name, const ValueForm& form) {
        // The name is a view into the row's literal; form and range are composed, so they are
        // kept.
        return {name, keep(form_text(form)), form.scaled_range == ArgumentKind::VOLTAGE ? "V" : "",
                keep(range_text(form))};
    }

    // How often the values of a value list repeat.
    static std::string_view repeats(const value_list_rows::ValueList& list) {
        // The count is tested before the header, so a list counted by axis pair gets the pair
        // wording whatever its header is.
        if (list.required.count == value_list_rows::Count::per_pair)
            return "for each axis pair the axes code touches (axes 1-2, axes 3-4)";
        const bool slaves = list.header == Header::master_slave || list.header == Header::master_slave_gear_probe ||
                            list.header == Header::master_slave_cam_probe;
        return slaves ? "for each slave axis" : "for each selected axis";
    }

    // The header and the values of a value list; the values repeat unless the
    // row wants a fixed number, which may cycle the forms (two reset signatures).
    int value_list_arguments(TokenKind code, std::string_view names, std::vector<ArgumentReference>& arguments,
                             std::string_view& repeat_text) {
        // The result is used without a test for the end: command() chose this source only after
        // finding a row for the code.
        const auto& list = *std::find_if(std::begin(value_list_rows::value_lists), std::end(value_list_rows::value_lists),
                                         [code](const auto& row) { return row.statement == code; });
        arguments = header_arguments(list.header);
        const std::vector<std::string_view> value_names = split_names(names);
        const bool fixed_count = list.required.count == value_list_rows::Count::exactly;
        const size_t values = fixed_count ? static_cast<size_t>(list.required.values) : list.forms.size();
        // Taken before the values are appended, so it is the index of the first value: 2 after a
        // master_slave header, 0 without a header.
        const int repeated_from = fixed_count ? -1 : static_cast<int>(arguments.size());
        if (!fixed_count) repeat_text = repeats(list);
        // Both indexes wrap around, so one form with a required count of 2 is described twice.
        // With no forms and no fixed count the loop does not run and no remainder by zero arises.
        for (size_t i = 0; i < values; ++i)
            arguments.push_back(described(value_names[i % value_names.size()], list.forms[i % list.forms.size()]));
        return repeated_from;
    }

    void fixed_arguments(TokenKind code, std::string_view names, std::vector<ArgumentReference>& arguments) {
        using fixed_argument_rows::FinalCheck;
        const auto& command =
            *std::find_if(std::begin(fixed_argument_rows::fixed_commands), std::end(fixed_argument_rows::fixed_commands),
                          [code](const auto& row) { return row.statement == code; });
        const std::vector<std::string_view> value_names = split_names(names);
        // value_names[i] stays in range because a static_assert in keyword_rows.cpp matches the
        // number of names to the number of forms.
        for (size_t i = 0; i < command.arguments.size(); ++i)
            arguments.push_back(described(value_names[i], command.arguments[i]));
        // The final checks of a command are stricter than its forms tell, so the first argument's
        // text is replaced after the loop has described it. Both lines need a command with at
        // least one argument.
        if (command.final_check == FinalCheck::one_axis) arguments.front().form = "an axes code that selects one axis";
        if (command.final_check == FinalCheck::transfer_rate) arguments.front().range = "0 to 3";
    }

    std::string signature(std::string_view word, const std::vector<ArgumentReference>& arguments, int repeated_from) {
        std::string text = std::string(word) + "(";
        for (size_t i = 0; i < arguments.size(); ++i) {
            if (i) text += ", ";
            text += arguments[i].name;
        }
        // Arguments axes and velocity with repeated_from 1 give word(axes, velocity, ...).
        if (repeated_from >= 0) text += ", ...";
        return text + ")";
    }

    std::string aliases_of(TokenKind code, std::string_view word) {
        std::string aliases;
        // Walks the whole keyword table for each entry, which is paid once, while the reference is
        // built.
        for (const Keyword& keyword : all_keywords())
            if (keyword.statement_code == code && keyword.word != word) {
                if (!aliases.empty()) aliases += ' ';
                aliases += keyword.word;
            }
        return aliases;
    }

    // Builds the entry of one code. The number is the code's place in its family, counted from 1,
    // so VEL3 gets 3; this needs the codes of a family to be consecutive.
    void add(const KeywordRow& row, TokenKind code, int number) {
        const std::string_view word = keyword_word(code);
        std::vector<ArgumentReference>& arguments = argument_lists_.emplace_back();
        int repeated_from = -1;
        std::string_view repeat_text;
        std::string_view signature_text;
        if (row.source == ArgumentSource::written) {
            arguments.assign(row.arguments.begin(), row.arguments.end());
            // Written rows bring their own signature and leave repeated_from at -1, even where the
            // signature text shows "...".
            signature_text = keep(spelled(row.signature, word, std::to_string(number)));
        } else {
            if (row.source == ArgumentSource::value_list)
                repeated_from = value_list_arguments(code, row.value_names, arguments, repeat_text);
            else
                fixed_arguments(code, row.value_names, arguments);
            signature_text = keep(signature(word, arguments, repeated_from));
        }
        // Set before the push, when the size is still the index the new entry will get.
        index_by_code_[static_cast<size_t>(code)] = static_cast<int>(entries_.size());
        // The fields are given by position and many are string views, so a swapped pair would
        // still compile. The span points into the argument list's buffer: the list must not grow
        // after this line.
        entries_.push_back({code, word, keep(aliases_of(code, word)), row.kind, signature_text, arguments, repeated_from,
                            repeat_text, row.turbo_note, row.plc_note, keep(spelled(row.summary, word, std::to_string(number)))});
    }

    // A deque leaves its elements in place as it grows. In a vector, short strings that keep their
    // characters inside the object would move and leave the entries' views dangling.
    std::deque<std::string> texts_;
    std::deque<std::vector<ArgumentReference>> argument_lists_;
    std::vector<KeywordReference> entries_;
    // Index into entries_ by statement code, -1 for none. Indexes stay right while entries_
    // reallocates during construction.
    std::vector<int> index_by_code_;
};

const Reference& reference() {
    // Built on the first call, and once even if threads race for it. It lives until the program
    // ends, so the pointers and views handed out stay valid.
    static const Reference built;
    return built;
}

}  // namespace

std::span<const KeywordReference> keyword_references() { return reference().entries(); }

const KeywordReference* find_keyword_reference(std::string_view word) {
    // Lowered in place: the server looks up every word of a document.
    std::array<char, 64> buffer;
    std::string longer;
    // Words of up to 64 bytes use the stack buffer; only longer ones are copied into the string,
    // which must outlive the lookup below.
    const std::span<char> lowered = word.size() <= buffer.size() ? std::span<char>(buffer.data(), word.size())
                                                                 : std::span<char>(longer.assign(word));
    // Only A to Z change, independent of the locale; bytes of other characters pass through as
    // they are.
    std::transform(word.begin(), word.end(), lowered.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return reference().find(find_keyword(std::string_view(lowered.data(), lowered.size())));
}

}  // namespace vorn
