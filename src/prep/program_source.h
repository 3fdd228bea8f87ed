// The program's text as the text passes take it: a run of whole lines at a
// time, so that it need never be whole in memory, and whole when the passes
// run one after another.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace vorn::prep {

class ProgramSource {
public:
    virtual ~ProgramSource() = default;
    // The next whole lines, in order (the text's last line may lack its line
    // end); valid until the next call; empty after the last.
    virtual std::string_view next_lines() = 0;
    // The whole text, from its first line, whatever next_lines has handed out.
    virtual std::string whole_text() = 0;
    // About how large the text is (the file's size), for the room the passes set aside.
    virtual std::size_t size_hint() const = 0;
};

// A text already whole in memory, handed out at once.
class WholeProgram final : public ProgramSource {
public:
    explicit WholeProgram(std::string text) : text_(std::move(text)) {}
    std::string_view next_lines() override { return std::exchange(handed_, true) ? std::string_view() : text_; }
    std::string whole_text() override { return std::move(text_); }
    std::size_t size_hint() const override { return text_.size(); }

private:
    std::string text_;
    bool handed_ = false;
};

}  // namespace vorn::prep
