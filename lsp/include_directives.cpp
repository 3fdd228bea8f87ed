#include "include_directives.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "prep/includes.h"

namespace vorn::lsp {

namespace {

constexpr std::string_view directive_word = "#include";
// A failed match starts again at the byte that failed it: the word's first
// character stands in it only once, so no match can begin inside a partial one.
static_assert(directive_word.find(directive_word[0], 1) == std::string_view::npos);
// The characters that may change the state of a line outside any directive.
bool is_code_stop(char c) { return c == directive_word[0] || c == ';' || c == '\n'; }

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void IncludeDirectiveScanner::feed(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size(); ++at) {
        // Most of a text is neither a directive nor a comment's start: passed over in one go.
        if (state_ == State::code && matched_ == 0) {
            while (at < bytes.size() && !is_code_stop(bytes[at])) ++at;
            if (at == bytes.size()) break;
        } else if (state_ == State::comment) {
            at = std::min(bytes.find('\n', at), bytes.size());
            if (at == bytes.size()) break;
        }
        const char c = bytes[at];
        if (c == '\n') {  // a directive whose name the line leaves open names nothing
            state_ = State::code;
            matched_ = 0;
            continue;
        }
        switch (state_) {
            case State::code:
                if (c == ';') {
                    state_ = State::comment;
                } else if (ascii_lower(c) == directive_word[matched_]) {
                    if (++matched_ == directive_word.size()) {
                        state_ = State::before_name;
                        matched_ = 0;
                    }
                } else {
                    matched_ = c == directive_word[0] ? 1 : 0;
                }
                break;
            case State::comment: break;
            case State::before_name:
                if (c == '"') {
                    state_ = State::name;
                    name_.clear();
                    name_too_long_ = false;
                }
                break;
            case State::name:
                if (c != '"') {
                    if (name_.size() < prep::max_include_name_length) name_ += c;
                    else name_too_long_ = true;
                    break;
                }
                if (!name_too_long_) found_(name_);
                state_ = State::code;  // the rest of the line may hold a comment or another directive
                break;
        }
    }
}

size_t scan_file_for_includes(const std::filesystem::path& path, size_t max_bytes, IncludeDirectiveScanner& scanner) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(size_t{64} << 10);
    size_t left = max_bytes;
    while (left > 0 && in) {
        in.read(block.data(), static_cast<std::streamsize>(std::min(left, block.size())));
        const size_t got = static_cast<size_t>(in.gcount());
        if (got == 0) break;
        scanner.feed({block.data(), got});
        left -= got;
    }
    return max_bytes - left;
}

}  // namespace vorn::lsp
