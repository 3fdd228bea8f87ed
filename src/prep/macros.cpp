#include "prep/macros.h"

#include <algorithm>
#include <array>
#include <vector>

#include "prep/line_steps.h"
#include "prep/line_tracker.h"
#include "prep/pieces.h"

namespace vorn::prep {
namespace {

constexpr CharacterSet macro_delimiters(",() \n\t");
constexpr std::string_view start_macro_directive = "#start_macro";  // any case
constexpr std::string_view end_macro_directive = "#end_macro";      // exactly so

struct Macro {
    std::string name;                     // lower case
    std::vector<std::string> parameters;  // lower case, in the order of the header
    std::string_view body;                // the library lines between the header and the end marker
};

// The tokens of a piece after its first one, at most `limit`; false when there are more.
bool take_further_tokens(std::string_view piece, std::size_t position, std::vector<std::string_view>& tokens,
                         std::size_t limit) {
    tokens.clear();
    while (auto token = take_token(piece, position, macro_delimiters)) {
        if (tokens.size() == limit) return false;
        tokens.push_back(*token);
    }
    return true;
}

// Where each byte of an expanded body line came from: the byte of an argument
// in the call, or -1 for the body's own text.
using ByteOrigins = std::vector<int32_t>;

class MacroPass {
public:
    MacroPass(std::string_view text, std::string_view library, int32_t library_file, const FatalStop& stop,
              LineMap* lines, PrepRecord* record)
        : text_(text), library_(library), library_file_(library_file), stop_(stop), tracker_(lines),
          record_(record) {}

    std::string run() {
        collect();
        std::string out;
        out.reserve(2 * text_.size());  // expansion lengthens the text; untouched room costs nothing
        tracker_.follow(out);
        JoinedPieceReader pieces(text_);
        std::string_view piece;
        for (std::size_t index = 0; pieces.next(piece); index += pieces.pieces()) {
            tracker_.from_piece(out.size(), index);  // the body lines of a call belong to the call line
            if (calls_a_macro(piece))
                expand_call(piece, index, out);
            else
                out += piece;
        }
        tracker_.finish(out);
        return out;
    }

    // Takes the library's macros into the table.
    void collect() {
        JoinedPieceReader pieces(library_);
        std::string_view piece;
        std::string lowered;
        std::vector<std::string_view> parameters;
        while (pieces.next(piece)) {
            if (find_ignoring_case(piece, start_macro_directive) == std::string_view::npos) continue;
            std::string_view header;
            if (!pieces.next(header)) break;  // a start marker on the last line defines nothing
            lowered.clear();
            append_lower(lowered, header);
            std::size_t position = 0;
            auto name = take_token(lowered, position, macro_delimiters);
            if (!name) continue;  // a header without a name can never be called
            if (!take_further_tokens(lowered, position, parameters, max_macro_parameters))
                stop_.leaving(message("More than 10 parameters in macro header", header), text_);
            if (macros_.size() == max_macros)
                stop_.leaving(message("More than 49 macros in the macro library", header), text_);
            macros_.push_back(Macro{std::string(*name), {parameters.begin(), parameters.end()},
                                    body_at(pieces.position())});
            starts_name_[static_cast<unsigned char>(name->front())] = true;
            if (record_) record_macro(macros_.back(), header);
        }
    }

    // Whether the piece's first word names a macro.
    [[gnu::always_inline]] bool calls_a_macro(std::string_view piece) const {
        const char* at = piece.data() + leading_spaces(piece);
        const char* const end = piece.data() + piece.size();
        while (at < end && macro_delimiters(*at)) ++at;
        // Most first words differ from every name in their first character.
        if (at == end || !starts_name_[static_cast<unsigned char>(*at)]) return false;
        std::size_t position = static_cast<std::size_t>(at - piece.data());
        const auto first = take_token(piece, position, macro_delimiters);
        return first && find(*first);
    }

    // Writes the body of the macro the piece calls, its parameters replaced,
    // at the end of `out`; `before`: what the pass has written in front of it.
    void expand_call(std::string_view piece, std::size_t index, std::string& out, WrittenBefore before = {}) {
        std::size_t position = 0;
        const auto first = take_token(piece, position, macro_delimiters);
        const Macro& macro = *find(*first);
        if (!take_further_tokens(piece, position, arguments_, max_macro_parameters))
            stop_.leaving(message("More than 10 arguments in macro call", piece), text_, out);
        if (record_ && record_->uses) record_call(macro, *first, piece, index);
        expand(macro, arguments_, piece, index, out, before);
    }

private:
    void record_macro(const Macro& macro, std::string_view header) {
        auto place_of = [&](std::size_t offset) {  // line from 1 and column of a library offset
            const std::string_view before = library_.substr(0, offset);
            const std::size_t line_start = before.rfind('\n');
            return std::pair<int32_t, int32_t>(
                1 + static_cast<int32_t>(std::count(before.begin(), before.end(), '\n')),
                static_cast<int32_t>(line_start == std::string_view::npos ? offset : offset - line_start - 1));
        };
        const std::size_t header_at = static_cast<std::size_t>(header.data() - library_.data());
        const std::string_view header_text = header.substr(0, header.find_last_not_of(" \t\n") + 1);
        std::string_view last = macro.body.empty() ? header_text : macro.body;
        while (last.ends_with('\n')) last.remove_suffix(1);
        const auto [header_line, header_column] = place_of(header_at);
        const auto [last_line, last_column] =
            place_of(static_cast<std::size_t>(last.data() - library_.data()) + last.size());
        const std::size_t name_at = find_ignoring_case(header, macro.name);
        const auto begin = static_cast<int32_t>(name_at == std::string_view::npos ? 0 : name_at) + header_column;
        record_->macros.push_back({macro.name, std::string(header_text), std::string(macro.body),
                                   {library_file_, header_line, begin, begin + static_cast<int32_t>(macro.name.size())},
                                   last_line, last_column});
    }

    // The macro's name in a call line, at its place in the user's text.
    void record_call(const Macro& macro, std::string_view name, std::string_view call, std::size_t call_index) {
        const auto begin = static_cast<int32_t>(name.data() - call.data());
        record_->macro_uses.push_back({static_cast<int32_t>(&macro - macros_.data()),
                                       tracker_.original(call_index, begin, begin + static_cast<int32_t>(name.size()))});
    }

    // The body lines from `start` up to the first line holding the end marker.
    std::string_view body_at(std::size_t start) const {
        JoinedPieceReader pieces(library_.substr(start));
        std::string_view piece;
        std::size_t end = 0;
        while (pieces.next(piece) && !contains(piece, end_macro_directive)) end = pieces.position();
        return library_.substr(start, end);
    }

    // The first macro of that name; a later namesake is never called.
    const Macro* find(std::string_view name) const {
        for (const Macro& macro : macros_)
            if (macro.name == name) return &macro;
        return nullptr;
    }

    // A parameter without an argument is replaced by nothing. An argument in a
    // body line stands for itself in the call; the body's own text for the call.
    // A body line read as one piece must stay one; the joined pieces of a
    // longer line grow freely (the program's size limit still holds).
    void expand(const Macro& macro, const std::vector<std::string_view>& arguments, std::string_view call,
                std::size_t call_index, std::string& out, WrittenBefore before) {
        std::string& line = line_;
        JoinedPieceReader body(macro.body);
        std::string_view body_line;
        while (body.next(body_line)) {
            line.assign(body_line);
            if (tracker_.tracking()) origins_.assign(line.size(), -1);
            const bool one_piece = body.pieces() == 1;
            for (std::size_t p = 0; p < macro.parameters.size(); ++p) {
                const std::string& parameter = macro.parameters[p];
                std::string_view argument = p < arguments.size() ? arguments[p] : std::string_view();
                for (std::size_t at = line.find(parameter); at != std::string::npos;
                     at = line.find(parameter, at + argument.size())) {
                    line.replace(at, parameter.size(), argument);
                    if (one_piece && line.size() > piece_length)
                        stop_.leaving(message("Line longer than 255 characters after macro expansion", call),
                                      text_, out);
                    if (tracker_.tracking()) replace_origins(at, parameter.size(), argument, call);
                }
            }
            if (tracker_.tracking()) mark_line(out.size(), call, call_index);
            out += line;
            if (auto too_large = stop_.beyond_size_limit(before.size(out), "macro expansion"))
                stop_.leaving(message(*too_large, call), text_, out);
        }
    }

    void replace_origins(std::size_t at, std::size_t length, std::string_view argument, std::string_view call) {
        const auto first = static_cast<int32_t>(argument.data() - call.data());
        origins_.erase(origins_.begin() + static_cast<std::ptrdiff_t>(at),
                       origins_.begin() + static_cast<std::ptrdiff_t>(at + length));
        std::vector<int32_t> inserted(argument.size());
        for (std::size_t i = 0; i < inserted.size(); ++i) inserted[i] = first + static_cast<int32_t>(i);
        origins_.insert(origins_.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
    }

    // Marks the runs of the line's bytes: arguments copied from the call, the rest generated for it.
    void mark_line(std::size_t line_offset, std::string_view call, std::size_t call_index) {
        const auto [begin, end] = statement_span(call);
        tracker_.from_bytes(line_offset, call_index, origins_, begin, end);
    }

    static StopMessage message(std::string_view what, std::string_view line) {
        return {"\n ERROR: " + std::string(what) + ": \n" + std::string(line) + "\n\n", std::string(what)};
    }

    std::string_view text_;
    std::string_view library_;
    int32_t library_file_;
    const FatalStop& stop_;
    LineTracker tracker_;
    PrepRecord* record_;
    std::vector<Macro> macros_;
    std::array<bool, 256> starts_name_{};      // the first characters of the macros' names
    std::vector<std::string_view> arguments_;  // of the call being expanded
    std::string line_;                         // the body line being expanded
    ByteOrigins origins_;  // of the body line being expanded, when tracking
};

class MacroLines final : public InPlaceStep {
public:
    MacroLines(std::string_view library, const FatalStop& stop, PrepRecord* record, int32_t library_file)
        : pass_(std::string_view(), library, library_file, stop, nullptr, record) {
        pass_.collect();
    }

    std::size_t rewrite(std::string& out, std::size_t from, std::size_t end, std::size_t written) override {
        return rewrite_in_place(out, from, end, written, *this, scratch_, rewrites_);
    }
    bool rewrite_piece(std::string& out, std::size_t from, std::size_t end, std::size_t written) override {
        return rewrite_piece_in_place(out, from, end, written, *this, scratch_);
    }

    [[gnu::always_inline]] bool changes(std::string_view piece) const { return pass_.calls_a_macro(piece); }
    void rewrite_piece(std::string_view piece, std::size_t, std::string& out, WrittenBefore before) {
        pass_.expand_call(piece, 0, out, before);
    }

private:
    MacroPass pass_;
    std::string scratch_;
};

}  // namespace

std::string expand_macros(std::string_view text, std::string_view library, const FatalStop& stop,
                          LineMap* lines, PrepRecord* record, int32_t library_file) {
    return MacroPass(text, library, library_file, stop, lines, record).run();
}

std::unique_ptr<InPlaceStep> macro_step(std::string_view library, const FatalStop& stop, PrepRecord* record,
                                        int32_t library_file) {
    return std::make_unique<MacroLines>(library, stop, record, library_file);
}

}  // namespace vorn::prep
