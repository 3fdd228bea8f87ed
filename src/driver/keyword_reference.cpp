// Placeholder until the reference rows land: knows no word.
#include "driver/keyword_reference.h"

namespace vorn {

std::span<const KeywordReference> keyword_references() { return {}; }

const KeywordReference* find_keyword_reference(std::string_view) { return nullptr; }

}  // namespace vorn
