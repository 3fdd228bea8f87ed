#include "prep/macros.h"

#include <vector>

#include "prep/line_tracker.h"
#include "prep/pieces.h"

namespace vorn::prep {
namespace {

constexpr CharacterSet kMacroDelimiters(",() \n\t");
constexpr std::string_view kStart = "#start_macro";  // any case
constexpr std::string_view kEnd = "#end_macro";      // exactly so

struct Macro {
    std::string name;                     // lower case
    std::vector<std::string> parameters;  // lower case, in the order of the header
    std::string_view body;                // the library lines between the header and the end marker
};

// The tokens of a piece after its first one, at most `limit`; false when there are more.
bool take_further_tokens(std::string_view piece, std::size_t position, std::vector<std::string_view>& tokens,
                         std::size_t limit) {
    tokens.clear();
    while (auto token = take_token(piece, position, kMacroDelimiters)) {
        if (tokens.size() == limit) return false;
        tokens.push_back(*token);
    }
    return true;
}

class MacroPass {
public:
    MacroPass(std::string_view text, std::string_view library, const FatalStop& stop, LineMap* lines)
        : text_(text), library_(library), stop_(stop), tracker_(lines) {}

    std::string run() {
        collect();
        std::string out;
        out.reserve(2 * text_.size());  // expansion lengthens the text; untouched room costs nothing
        std::vector<std::string_view> arguments;
        std::string line;
        PieceReader pieces(text_);
        std::string_view piece;
        for (std::size_t index = 0; pieces.next(piece); ++index) {
            tracker_.from_piece(out.size(), index);  // the body lines of a call belong to the call line
            std::size_t position = 0;
            auto first = take_token(piece, position, kMacroDelimiters);
            const Macro* macro = first ? find(*first) : nullptr;
            if (!macro) {
                out += piece;
                continue;
            }
            if (!take_further_tokens(piece, position, arguments, kMaxMacroParameters))
                stop_.leaving(message("More than 10 arguments in macro call", piece), text_, out);
            expand(*macro, arguments, piece, line, out);
        }
        tracker_.finish(out);
        return out;
    }

private:
    void collect() {
        PieceReader pieces(library_);
        std::string_view piece;
        std::string lowered;
        std::vector<std::string_view> parameters;
        while (pieces.next(piece)) {
            if (find_ignoring_case(piece, kStart) == std::string_view::npos) continue;
            std::string_view header;
            if (!pieces.next(header)) break;  // a start marker on the last line defines nothing
            lowered.clear();
            append_lower(lowered, header);
            std::size_t position = 0;
            auto name = take_token(lowered, position, kMacroDelimiters);
            if (!name) continue;  // a header without a name can never be called
            if (!take_further_tokens(lowered, position, parameters, kMaxMacroParameters))
                stop_.leaving(message("More than 10 parameters in macro header", header), text_);
            if (macros_.size() == kMaxMacros)
                stop_.leaving(message("More than 49 macros in the macro library", header), text_);
            macros_.push_back(Macro{std::string(*name), {parameters.begin(), parameters.end()},
                                    body_at(pieces.position())});
        }
    }

    // The body lines from `start` up to the first line holding the end marker.
    std::string_view body_at(std::size_t start) const {
        PieceReader pieces(library_.substr(start));
        std::string_view piece;
        std::size_t end = 0;
        while (pieces.next(piece) && !contains(piece, kEnd)) end = pieces.position();
        return library_.substr(start, end);
    }

    // The first macro of that name; a later namesake is never called.
    const Macro* find(std::string_view name) const {
        for (const Macro& macro : macros_)
            if (macro.name == name) return &macro;
        return nullptr;
    }

    // A parameter without an argument is replaced by nothing.
    void expand(const Macro& macro, const std::vector<std::string_view>& arguments, std::string_view call,
                std::string& line, std::string& out) const {
        PieceReader body(macro.body);
        std::string_view body_line;
        while (body.next(body_line)) {
            line.assign(body_line);
            for (std::size_t p = 0; p < macro.parameters.size(); ++p) {
                const std::string& parameter = macro.parameters[p];
                std::string_view argument = p < arguments.size() ? arguments[p] : std::string_view();
                for (std::size_t at = line.find(parameter); at != std::string::npos;
                     at = line.find(parameter, at + argument.size())) {
                    line.replace(at, parameter.size(), argument);
                    if (line.size() > kPieceLength)
                        stop_.leaving(message("Line longer than 255 characters after macro expansion", call),
                                      text_, out);
                }
            }
            out += line;
        }
    }

    static std::string message(std::string_view what, std::string_view line) {
        return "\n ERROR: " + std::string(what) + ": \n" + std::string(line) + "\n\n";
    }

    std::string_view text_;
    std::string_view library_;
    const FatalStop& stop_;
    LineTracker tracker_;
    std::vector<Macro> macros_;
};

}  // namespace

std::string expand_macros(std::string_view text, std::string_view library, const FatalStop& stop,
                          LineMap* lines) {
    return MacroPass(text, library, stop, lines).run();
}

}  // namespace vorn::prep
