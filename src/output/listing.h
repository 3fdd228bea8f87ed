// The listing: pages of 50 lines, each page opened by a header. Built in
// memory, and written to its file in large pieces as it grows when it has one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "output/format.h"
#include "output/piecewise_output.h"

namespace vorn {

class Listing {
public:
    static constexpr int lines_per_page = 50;

    // The source name and the date text that every page header shows.
    void set_page_header(std::string_view source_name, std::string_view date_text);

    // Writes one listing line (whatever it holds), opening a new page when the page is full.
    void write_line(std::string_view text) {
        char* out = begin_line(room_for_lines(1, text.size()));
        std::copy(text.begin(), text.end(), out);
        end_lines(out + text.size());
    }

    // Lines are written straight into the listing: room_for_lines gives the
    // place for `count` lines of at most `longest` bytes each (and the page
    // headers among them), begin_line starts each line there, end_lines takes
    // what was written up to `end`.
    char* room_for_lines(int count, size_t longest) {
        const auto lines = static_cast<size_t>(count);
        return output_.room(lines * longest + (lines / lines_per_page + 1) * longest_page_header());
    }
    // Opens a new page first when the page is full; returns where the line's text goes.
    char* begin_line(char* out) {
        if (++lines_on_page_ > lines_per_page) out = put_page_header(out);
        return out;
    }
    void end_lines(const char* end) { output_.commit(end); }
    // Counts `count` lines onto the page when they all fit there, so that no
    // page opens among them and begin_line is not needed: whether they did.
    bool take_lines_on_page(int count) {
        if (lines_on_page_ + count > lines_per_page) return false;
        lines_on_page_ += count;
        return true;
    }

    // From now on the text goes to this file whenever a piece of it is complete
    // (null: all of it stays in memory). The file must outlive the listing's use of it.
    void write_to(platform::OutputFile* file) { output_.write_to(file); }

    // Writes the text held in memory to the file, if there is one.
    void flush() { output_.flush(); }

    // Empties the listing for pass 2; its first line opens page 1.
    void restart();

    // Echo of a source line as read: "%4d %4d: %s" with line number and listing
    // index. Inline in the scanner's reading of a line, which every line of pass 2 goes through.
    void echo_source_line(int32_t line_number, std::string_view line) {
        // "%4d %4d: ", and the room the second number's put may write past it
        constexpr size_t longest_prefix = 11 + 1 + RunningDecimal::room + 2;
        char* out = begin_line(room_for_lines(1, longest_prefix + line.size()));
        out = echoed_line_number_.put(out, line_number);
        *out++ = ' ';
        out = echoed_listing_index_.put(out, listing_index);
        *out++ = ':';
        *out++ = ' ';
        out = std::copy(line.begin(), line.end(), out);
        end_lines(out);
    }

    // The text not yet written to the file: all of it when there is no file.
    std::string_view text() const { return output_.held(); }

    // The index of the next instruction to be emitted, shown in the source echo.
    int32_t listing_index = 0;

private:
    size_t longest_page_header() const { return page_header_head.size() + 11 + page_header_tail_.size(); }
    // Writes the header of the next page at `out`; returns its end.
    char* put_page_header(char* out);

    // "%c Page %d \t %s \t %s\n\n" with a form feed, the number, source and date.
    static constexpr std::string_view page_header_head = "\f Page ";
    PiecewiseOutput output_;
    // The echo's line number and listing index as written last, counted on from there.
    RunningDecimal echoed_line_number_{4}, echoed_listing_index_{4};
    std::string page_header_tail_;  // what follows the page number
    int32_t lines_on_page_ = 0;
    int32_t page_number_ = 0;
};

}  // namespace vorn
