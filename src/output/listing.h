// The listing file built in memory: pages of 50 lines, each page opened by a header.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorn {

class Listing {
public:
    static constexpr int lines_per_page = 50;

    // The source name and the date text that every page header shows.
    void set_page_header(std::string source_name, std::string date_text);

    // Writes one listing line (whatever it holds), opening a new page when the page is full.
    void write_line(std::string_view text);

    // Room for a listing of about this size, so that it grows without copies.
    void reserve(size_t bytes);

    // Empties the listing for pass 2; its first line opens page 1.
    void restart();

    // Echo of a source line as read: "%4d %4d: %s" with line number and listing index.
    void echo_source_line(int32_t line_number, std::string_view line);

    const std::string& text() const { return text_; }

    // The index of the next instruction to be emitted, shown in the source echo.
    int32_t listing_index = 0;

private:
    void start_line();  // counts the line, opening a new page when the page is full

    std::string text_;
    std::string source_name_;
    std::string date_text_;
    int32_t lines_on_page_ = 0;
    int32_t page_number_ = 0;
};

}  // namespace vorn
