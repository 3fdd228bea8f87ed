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
    // A full page makes the next new_line() open page 1.
    lines_on_page_ = lines_per_page;
    listing_index = 0;
}

}  // namespace vorn
