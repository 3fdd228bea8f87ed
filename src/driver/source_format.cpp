#include "driver/source_format.h"

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <vector>

#include "lex/char_classes.h"
#include "lex/keywords.h"
#include "driver/run.h"
#include "platform/path_names.h"
#include "prep/pieces.h"

namespace vorn {
namespace {

constexpr std::size_t indent_width = 4;
// The longest line one piece of the text passes holds with its line end.
constexpr std::size_t longest_whole_line = prep::piece_length - 1;

bool in_word(char c) {
    const CharClass kind = char_class(static_cast<unsigned char>(c));
    return kind == LETTER || kind == DIGIT;
}
char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }
std::string lowered(std::string_view text) {
    std::string low(text);
    std::transform(low.begin(), low.end(), low.begin(), [](char c) { return lowered(c); });
    return low;
}

// A physical line: its bytes before the line end, and the line end ("\n",
// "\r\n" or nothing at the end of the text).
struct SourceLine {
    std::string_view content;
    std::string_view ending;
};

std::vector<SourceLine> lines_of(std::string_view text) {
    std::vector<SourceLine> lines;
    while (!text.empty()) {
        const std::size_t newline = text.find('\n');
        const std::size_t length = newline == std::string_view::npos ? text.size() : newline;
        std::size_t content = length;
        if (newline != std::string_view::npos && content > 0 && text[content - 1] == '\r') --content;
        lines.push_back({text.substr(0, content), text.substr(content, length - content + (newline != text.npos))});
        text.remove_prefix(std::min(text.size(), length + 1));
    }
    return lines;
}

enum class LineKind {
    blank,        // blanks and TABs at most
    comment,      // a comment alone
    directive,    // an #include or #define line, which the text passes read as written
    statement,
};

// What the line does to the layout, from its first word as the scanner reads it.
enum class Structure { none, opens, turns, closes, label, program_end };

struct LineShape {
    LineKind kind = LineKind::blank;
    Structure structure = Structure::none;
    bool untouchable = false;  // left byte for byte: a control byte in it, or longer than a piece
};

// The comment of a line starts at its first ";", in quotes or not, as the text passes cut it.
std::string_view code_of(std::string_view content) { return content.substr(0, content.find(';')); }

Structure structure_of(std::string_view code) {
    const std::size_t start = code.find_first_not_of(" \t");
    std::size_t end = start;
    while (end < code.size() && in_word(code[end])) ++end;
    if (end == start || char_class(static_cast<unsigned char>(code[start])) != LETTER) return Structure::none;
    const TokenKind keyword = find_keyword(lowered(code.substr(start, end - start)));
    switch (keyword) {
    case TokenKind::IF:
    case TokenKind::WHILE: return Structure::opens;
    case TokenKind::ELSE: return Structure::turns;
    case TokenKind::ENDIF:
    case TokenKind::WEND: return Structure::closes;
    case TokenKind::PLC_PROGRAM: return Structure::label;
    case TokenKind::END:
    case TokenKind::END_PROGRAM: return Structure::program_end;
    case TokenKind::NONE: return end < code.size() && code[end] == ':' ? Structure::label : Structure::none;
    default: return Structure::none;
    }
}

LineShape shape_of(std::string_view content) {
    LineShape shape;
    const std::string_view code = code_of(content);
    shape.untouchable = content.size() > longest_whole_line ||
                        std::any_of(content.begin(), content.end(), [](char c) {
                            const auto byte = static_cast<unsigned char>(c);
                            return (byte < ' ' && c != '\t') || byte == end_marker;
                        });
    if (code.find_first_not_of(" \t") == std::string_view::npos) {
        shape.kind = code.size() == content.size() ? LineKind::blank : LineKind::comment;
        return shape;
    }
    const std::string low = lowered(code);
    if (low.find("#include") != std::string::npos || low.find("#define") != std::string::npos) {
        shape.kind = LineKind::directive;
        return shape;
    }
    shape.kind = LineKind::statement;
    shape.structure = structure_of(code);
    return shape;
}

// The nesting of the lines: a label's body one level in, each IF or WHILE body one more.
class Nesting {
public:
    // The level of a line of this structure, the nesting moved past it.
    std::size_t place(Structure structure) {
        switch (structure) {
        case Structure::opens: return base() + depth_++;
        case Structure::turns: return base() + (depth_ > 0 ? depth_ - 1 : 0);
        case Structure::closes:
            if (depth_ > 0) --depth_;
            return base() + depth_;
        case Structure::label:
            in_label_ = true;
            depth_ = 0;
            return 0;
        case Structure::program_end:
            in_label_ = false;
            depth_ = 0;
            return 0;
        case Structure::none: break;
        }
        return base() + depth_;
    }
    // The level of a comment standing before a line of this structure: a
    // closing line's body level, a label's own.
    std::size_t before(Structure structure) const {
        return structure == Structure::label || structure == Structure::program_end ? 0 : base() + depth_;
    }

private:
    std::size_t base() const { return in_label_ ? 1 : 0; }
    bool in_label_ = false;
    std::size_t depth_ = 0;
};

// The statement's code with keywords in lower case and one blank after each
// comma, texts in quotes as they are; the blanks in front are the caller's.
std::string laid_out_code(std::string_view code) {
    std::string out;
    std::size_t i = 0;
    while (i < code.size()) {
        const char c = code[i];
        if (c == '"') {  // a text runs to its closing quote or the end of the line
            const std::size_t close = code.find('"', i + 1);
            const std::size_t end = close == std::string_view::npos ? code.size() : close + 1;
            out.append(code.substr(i, end - i));
            i = end;
        } else if (in_word(c)) {
            std::size_t end = i;
            while (end < code.size() && in_word(code[end])) ++end;
            const std::string_view word = code.substr(i, end - i);
            const bool keyword = char_class(static_cast<unsigned char>(c)) == LETTER &&
                                 find_keyword(lowered(word)) != TokenKind::NONE;
            if (keyword)
                out += lowered(word);
            else
                out.append(word);
            i = end;
        } else if (c == ',') {
            // The scanner passes over blanks after a comma, not over a TAB: a
            // TAB stays, and so do the blanks before the comment or the line end.
            out += ',';
            std::size_t next = i + 1;
            while (next < code.size() && code[next] == ' ') ++next;
            if (next < code.size() && code[next] != '\t')
                out += ' ';
            else
                out.append(code.substr(i + 1, next - i - 1));
            i = next;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string laid_out_line(std::string_view content, std::size_t level, LineKind kind) {
    const std::size_t start = content.find_first_not_of(" \t");
    const std::string_view rest = content.substr(start);
    std::string line(level * indent_width, ' ');
    if (kind == LineKind::comment) {
        line.append(rest);
        return line;
    }
    const std::string_view code = code_of(rest);
    line += laid_out_code(code);
    line.append(rest.substr(code.size()));
    return line;
}

}  // namespace

std::string format_source(std::string_view text) {
    const std::vector<SourceLine> lines = lines_of(text);
    std::vector<LineShape> shapes;
    shapes.reserve(lines.size());
    for (const SourceLine& line : lines) shapes.push_back(shape_of(line.content));
    // The statement loop ends at the end marker, and after a zero byte the
    // scanner reads the next line from a place of its own: from the line of
    // either on, nothing is laid out.
    std::size_t marker_line = lines.size();
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].content.find_first_of(std::string_view("\0\x7f", 2)) != std::string_view::npos) {
            marker_line = i;
            break;
        }

    std::string out;
    out.reserve(text.size() + text.size() / 8);
    Nesting nesting;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SourceLine& line = lines[i];
        const LineShape& shape = shapes[i];
        std::size_t level = 0;
        if (shape.kind == LineKind::statement) {
            level = nesting.place(shape.structure);
        } else if (shape.kind == LineKind::comment) {
            const auto next = std::find_if(shapes.begin() + static_cast<std::ptrdiff_t>(i) + 1, shapes.end(),
                                           [](const LineShape& s) { return s.kind == LineKind::statement; });
            level = nesting.before(next == shapes.end() ? Structure::program_end : next->structure);
        }
        const bool laid_out = i < marker_line && !shape.untouchable &&
                              (shape.kind == LineKind::statement || shape.kind == LineKind::comment);
        std::string content = laid_out ? laid_out_line(line.content, level, shape.kind) : std::string(line.content);
        if (content.size() > longest_whole_line) content = line.content;
        out += content;
        out.append(line.ending);
    }
    return out;
}

namespace {

// The name the program is compiled under to be compared: one the driver
// takes whole, whatever the file's own name holds.
constexpr std::string_view stand_in_name = "vornc_layout_check";

// What a run in the environment's directory makes of the text: its exit status
// and its download file, which is the program's meaning ("-" when none is left).
std::string meaning_of(std::string_view text, const platform::Environment& environment) {
    const std::string source = std::string(stand_in_name) + ".hll";
    platform::SourceOverlay overlay{{platform::path_from_utf8(source), std::string(text)}};
    platform::KeptWrites kept;
    const platform::Directory directory = platform::Directory::read_only(environment.working_directory, overlay, &kept);
    platform::Environment quiet = environment;
    quiet.terminal_diagnostics = nullptr;
    std::ostringstream complaints;
    quiet.standard_error = &complaints;
    const int status = run_in(stand_in_name, quiet, directory, nullptr);
    const auto download = kept.find(std::string(stand_in_name) + ".LOD");
    return std::to_string(status) + (download == kept.end() ? "-" : "+" + download->second);
}

}  // namespace

FormattedProgram format_program(std::string_view text, const platform::Environment& environment) {
    FormattedProgram result{format_source(text), std::nullopt};
    if (result.text == text) return result;
    if (meaning_of(result.text, environment) != meaning_of(text, environment)) {
        result.refusal = "laid out, it would compile to another download file";
        result.text = text;
    }
    return result;
}

}  // namespace vorn
