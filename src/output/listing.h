// The listing: pages of 50 lines, each page opened by a header. Built in
// memory, and written to its file in large pieces as it grows when it has one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "output/piecewise_output.h"

namespace vorn {

class Listing {
public:
    static constexpr int lines_per_page = 50;

    // The source name and the date text that every page header shows.
    void set_page_header(std::string_view source_name, std::string_view date_text);

    // Writes one listing line (whatever it holds), opening a new page when the page is full.
    void write_line(std::string_view text) { new_line() += text; }

    // Writes `count` whole lines, each ending in a newline, as write_line would one by one.
    void write_lines(std::string_view lines, int count);

    // Starts a listing line as write_line does and returns the text to append the line to.
    std::string& new_line();

    // From now on the text goes to this file whenever a piece of it is complete
    // (null: all of it stays in memory). The file must outlive the listing's use of it.
    void write_to(platform::OutputFile* file) { output_.write_to(file); }

    // Writes the text held in memory to the file, if there is one.
    void flush() { output_.flush(); }

    // Empties the listing for pass 2; its first line opens page 1.
    void restart();

    // Echo of a source line as read: "%4d %4d: %s" with line number and listing index.
    void echo_source_line(int32_t line_number, std::string_view line);

    // The text not yet written to the file: all of it when there is no file.
    const std::string& text() const { return output_.held(); }

    // The index of the next instruction to be emitted, shown in the source echo.
    int32_t listing_index = 0;

private:

    PiecewiseOutput output_;
    std::string page_header_tail_;  // what follows the page number
    int32_t lines_on_page_ = 0;
    int32_t page_number_ = 0;
};

}  // namespace vorn
