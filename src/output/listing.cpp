#include "output/listing.h"

#include "output/format.h"

namespace vorn {

void Listing::set_page_header(std::string source_name, std::string date_text) {
    source_name_ = std::move(source_name);
    date_text_ = std::move(date_text);
}

void Listing::start_line() {
    if (++lines_on_page_ > lines_per_page) {
        ++page_number_;
        text_ += format("%c Page %d \t %s \t %s\n\n", 12, page_number_, source_name_.c_str(), date_text_.c_str());
        lines_on_page_ = 1;
    }
}

void Listing::write_line(std::string_view text) {
    start_line();
    text_ += text;
}

void Listing::reserve(size_t bytes) { text_.reserve(bytes); }

void Listing::restart() {
    text_.clear();
    page_number_ = 0;
    lines_on_page_ = lines_per_page;
    listing_index = 0;
}

void Listing::echo_source_line(int32_t line_number, std::string_view line) {
    start_line();
    append_decimal(text_, line_number, 4);
    text_.push_back(' ');
    append_decimal(text_, listing_index, 4);
    text_ += ": ";
    text_ += line;
}

}  // namespace vorn
