// The language reference for people, made from the keyword reference: a
// Markdown page (docs/language.md) and the vorn(7) manual page (man/vorn.7).
// tools/vorn_reference_pages writes them and checks the checked-in copies.
#pragma once

#include <string>

namespace vorn {

std::string language_reference_markdown();

std::string language_reference_man_page();

}  // namespace vorn
