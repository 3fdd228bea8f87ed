#include "output/listing.h"

#include <algorithm>

#include "output/format.h"
#include "output/output_beside.h"

namespace vorn {

void Listing::set_page_header(std::string_view source_name, std::string_view date_text) {
    page_header_tail_ = " \t ";
    page_header_tail_ += source_name;
    page_header_tail_ += " \t ";
    page_header_tail_ += date_text;
    page_header_tail_ += "\n\n";
}

char* Listing::put_page_header(char* out) {
    ++page_number_;
    lines_on_page_ = 1;
    out = std::copy(page_header_head.begin(), page_header_head.end(), out);
    out = put_decimal(out, page_number_, 0);
    return std::copy(page_header_tail_.begin(), page_header_tail_.end(), out);
}

void Listing::restart() {
    output_.clear();
    page_number_ = 0;
    lines_on_page_ = lines_per_page;
    listing_index = 0;
}

void Listing::write_line(std::string_view text) {
    if (beside_)
        beside_->line(text);
    else
        put_line(text);
}

void Listing::echo_source_line(int32_t line_number, std::string_view line) {
    if (beside_)
        beside_->echo(line_number, line);
    else
        put_echo(line_number, line);
}

void Listing::settle() {
    if (beside_) beside_->settle();
}

void Listing::put_echo(int32_t line_number, std::string_view line) {
    constexpr size_t longest_prefix = 11 + 1 + 11 + 2;  // "%4d %4d: "
    char* out = begin_line(room_for_lines(1, longest_prefix + line.size()));
    out = echoed_line_number_.put(out, line_number);
    *out++ = ' ';
    out = echoed_listing_index_.put(out, listing_index);
    *out++ = ':';
    *out++ = ' ';
    out = std::copy(line.begin(), line.end(), out);
    end_lines(out);
}

}  // namespace vorn
