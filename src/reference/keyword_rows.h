// The rows the keyword reference is made from: one per keyword, or one per
// family of keywords with consecutive codes (pos1 to pos8, var1 to var128).
// A controller command names only its values; their forms, units and ranges
// come from its row in motion/value_lists.def or motion/fixed_arguments.def.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "lex/token_kinds.h"
#include "reference/keyword_reference.h"

namespace vorn {

enum class ArgumentSource : unsigned char {
    written,          // the row's own arguments
    value_list,       // the header and value forms of the statement's value-list row
    fixed_arguments,  // the argument forms of the statement's fixed-argument row
};

struct KeywordRow {
    TokenKind first;
    TokenKind last;  // == first for a single keyword
    std::string_view kind;
    // "%w" stands for the word, "%n" for its number within the family (pos3: 3).
    std::string_view signature;  // written rows only; the others are made from the arguments
    std::string_view summary;
    std::span<const ArgumentReference> arguments;  // written rows
    std::string_view value_names;  // value_list and fixed_arguments rows: one blank-separated name per form
    ArgumentSource source = ArgumentSource::written;
    std::string_view turbo_note{};
    std::string_view plc_note{};
};

// A row's signature or summary with "%w" replaced by `word` and "%n" by `number`.
std::string spelled(std::string_view pattern, std::string_view word, std::string_view number);

// Every row, in the order of the keyword table; every keyword lies in exactly one.
std::span<const KeywordRow> keyword_rows();

}  // namespace vorn
