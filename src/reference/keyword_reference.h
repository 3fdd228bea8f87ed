// What every word of the language takes and means, for people: the hover,
// completion and signature texts of editors, the language reference page and
// the vorn(7) manual are all drawn from these rows.
#pragma once

#include <span>
#include <string_view>

#include "lex/token_kinds.h"

namespace vorn {

struct ArgumentReference {
    std::string_view name;   // e.g. "axes", "velocity"
    std::string_view form;   // how it is written: a number, a user variable, an axes code, ...
    std::string_view unit;   // only where the language states one, e.g. "V"; empty otherwise
    std::string_view range;  // the accepted values as numbers are written in the source; empty when any
};

struct KeywordReference {
    TokenKind statement;         // the keyword's StatementCode
    std::string_view keyword;    // lower case, as the scanner knows it
    std::string_view aliases;    // further words of the same code, blank-separated; empty when none
    std::string_view kind;       // statement, controller command, state variable, function, ...
    std::string_view signature;  // e.g. "delay(time)"
    std::span<const ArgumentReference> arguments;  // in the order of the signature
    // The arguments from this index on repeat as a group, `repeats` says how
    // often ("for each selected axis"); -1 when none repeat.
    int repeated_from;
    std::string_view repeats;
    std::string_view turbo_note; // what TURBO mode changes; empty when nothing
    std::string_view plc_note;   // what the PLC program allows; empty when nothing
    std::string_view summary;    // one line
};

// Every keyword once, in the order of the keyword table.
std::span<const KeywordReference> keyword_references();

// The row of a word (or alias) in any case; null when the word is not a keyword.
const KeywordReference* find_keyword_reference(std::string_view word);

}  // namespace vorn
