/*
 * Indexes a text once, recording where each line starts and which lines hold bytes beyond ASCII,
 * and answers column conversions from that index. On pure ASCII lines a conversion is only a
 * clamp; on the others the line is decoded character by character from its start. Offsets build on
 * the column conversion and edits build on offsets, giving a new string and leaving the indexed
 * text as it was.
 */
#include "source_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vorn::lsp {

namespace {

// Length in bytes of the valid UTF-8 sequence at the front of `text`, 0 when
// it does not start with one (overlong forms and surrogates are not valid).
int utf8_sequence_length(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte unchecked, so `text` must not be empty; the callers loop only while
    // bytes are left.
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    int length;
    uint32_t minimum;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, minimum = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, minimum = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, minimum = 0x10000;
    else return 0;
    if (text.size() < static_cast<size_t>(length)) return 0;
    // Keeps the 5, 4 or 3 payload bits of the lead byte for lengths 2, 3 and 4: C3 A9 gives 3,
    // then 3 << 6 | 0x29 = 0xE9.
    uint32_t code = lead & (0x3F >> (length - 1));
    for (int i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // E0 80 80 decodes to 0, below the 0x800 a three-byte form must reach; ED A0 80 decodes to the
    // surrogate 0xD800.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

// Walks a line character by character: bytes taken and UTF-16 units counted.
struct Step {
    int bytes;
    int units;
};

Step next_character(std::string_view rest) {
    const int length = utf8_sequence_length(rest);
    // Taking one byte rather than none keeps the callers' loops moving.
    if (length == 0) return {1, 1};
    return {length, length == 4 ? 2 : 1};
}

}  // namespace

SourceText::SourceText(std::string text) : text_(std::move(text)) {
    line_starts_.push_back(0);
    // The offset after the LF is both the next line's start and where the search goes on: "a\nb\n"
    // gives 0, 2, 4, so a final LF opens an empty last line.
    for (size_t at = 0; (at = text_.find('\n', at)) != std::string::npos;) line_starts_.push_back(++at);
    beyond_ascii_.resize(line_starts_.size());
    // Eight bytes at a time: a byte beyond ASCII is rare in a program.
    constexpr uint64_t tops = 0x8080808080808080;
    for (size_t at = 0; at < text_.size();) {
        uint64_t word = 0;
        const size_t count = std::min(sizeof word, text_.size() - at);
        // At the end fewer than 8 bytes may be copied; the rest of the word stays zero and so
        // reads as ASCII.
        std::memcpy(&word, text_.data() + at, count);
        if ((word & tops) == 0) {
            at += count;
            continue;
        }
        for (const size_t end = at + count; at < end; ++at)
            if (static_cast<unsigned char>(text_[at]) >= 0x80) {
                const auto line = std::upper_bound(line_starts_.begin(), line_starts_.end(), at) - line_starts_.begin() - 1;
                beyond_ascii_[static_cast<size_t>(line)] = true;
            }
    }
}

bool SourceText::ascii_only(int32_t index) const {
    return index < 0 || index >= line_count() || !beyond_ascii_[static_cast<size_t>(index)];
}

std::string_view SourceText::line(int32_t index) const {
    if (index < 0 || index >= line_count()) return {};
    const size_t start = line_starts_[index];
    size_t end = index + 1 < line_count() ? line_starts_[index + 1] - 1 : text_.size();
    if (end > start && text_[end - 1] == '\r') --end;
    return std::string_view(text_).substr(start, end - start);
}

int32_t SourceText::utf16_column(int32_t line_index, int32_t byte_column) const {
    const std::string_view text = line(line_index);
    const size_t limit = std::min<size_t>(std::max(byte_column, 0), text.size());
    if (ascii_only(line_index)) return static_cast<int32_t>(limit);
    int32_t units = 0;
    for (size_t at = 0; at < limit;) {
        if (static_cast<unsigned char>(text[at]) < 0x80) {  // ASCII, most of a program: a byte, a unit
            ++at;
            ++units;
            continue;
        }
        // A byte column inside a sequence counts the whole character: column 1 within a two-byte
        // one gives 1 unit.
        const Step step = next_character(text.substr(at));
        at += step.bytes;
        units += step.units;
    }
    return units;
}

int32_t SourceText::byte_column(int32_t line_index, int32_t utf16_column) const {
    const std::string_view text = line(line_index);
    if (ascii_only(line_index))
        return static_cast<int32_t>(std::min<size_t>(std::max(utf16_column, 0), text.size()));
    size_t at = 0;
    for (int32_t units = 0; at < text.size();) {
        const Step step = static_cast<unsigned char>(text[at]) < 0x80 ? Step{1, 1} : next_character(text.substr(at));
        // A column between the two units of a pair stops before the character, and a negative
        // column gives 0.
        if (units + step.units > utf16_column) break;
        at += step.bytes;
        units += step.units;
    }
    return static_cast<int32_t>(at);
}

size_t SourceText::offset(Position position) const {
    if (position.line >= line_count()) return text_.size();
    return line_starts_[static_cast<size_t>(position.line)] +
           static_cast<size_t>(byte_column(position.line, position.character));
}

std::string with_change(const SourceText& text, Range range, std::string_view replacement) {
    const size_t begin = text.offset(range.start);
    const size_t end = std::max(begin, text.offset(range.end));  // a reversed range replaces nothing
    std::string changed;
    changed.reserve(text.text().size() - (end - begin) + replacement.size());
    changed.append(text.text(), 0, begin).append(replacement).append(text.text(), end);
    return changed;
}

}  // namespace vorn::lsp
