/*
 * Lays the listing out in pages. Single lines pass through new_line(), which counts them and puts
 * a header before the first line of a new page; write_lines() skips that path when a whole block
 * fits on the current page.
 */
#include "output/listing.h"

#include <algorithm>

#include "output/format.h"

namespace vorn {

void Listing::set_page_header(std::string_view source_name, std::string_view date_text) {
    page_header_tail_ = " \t ";
    page_header_tail_ += source_name;
    page_header_tail_ += " \t ";
    page_header_tail_ += date_text;
    page_header_tail_ += "\n\n";
}

std::string& Listing::new_line() {
    std::string& text = output_.extend();
    if (++lines_on_page_ > lines_per_page) {
        ++page_number_;
        text += "\f Page ";  // "%c Page %d \t %s \t %s\n\n" with a form feed, the number, source and date
        char number[16];
        text.append(number, put_decimal(number, page_number_, 0));
        text += page_header_tail_;
        // The line about to be written counts as the first; the header lines are not counted.
        lines_on_page_ = 1;
    }
    return text;
}

void Listing::write_lines(std::string_view lines, int count) {
    if (lines_on_page_ + count <= lines_per_page) {  // no page break among them: one append
        output_.extend() += lines;
        lines_on_page_ += count;
        return;
    }
    while (!lines.empty()) {
        // Without a newline, find gives npos and the minimum selects the last character, so the
        // rest goes out as one line.
        const size_t line_end = std::min(lines.find('\n'), lines.size() - 1) + 1;
        write_line(lines.substr(0, line_end));
        lines.remove_prefix(line_end);
    }
}


void Listing::restart() {
    output_.clear();
    page_number_ = 0;
    // A full page makes the next new_line() open page 1.
    lines_on_page_ = lines_per_page;
    listing_index = 0;
}

void Listing::echo_source_line(int32_t line_number, std::string_view line) {
    char prefix[32];  // "%4d %4d: "
    char* end = put_decimal(prefix, line_number, 4);
    *end++ = ' ';
    end = put_decimal(end, listing_index, 4);
    *end++ = ':';
    *end++ = ' ';
    std::string& text = new_line();
    text.append(prefix, end);
    text += line;
}

}  // namespace vorn
