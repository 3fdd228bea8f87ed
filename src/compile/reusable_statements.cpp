#include "compile/reusable_statements.h"

#include <utility>

namespace vorn {

void ReusableStatements::reserve_for_lines(size_t line_count) {
    // Mostly one statement a line; room that is never written costs no memory.
    constexpr size_t words_per_statement = 8;
    kept_.reserve(line_count + 1);
    words_.reserve(words_per_statement * (line_count + 1));
}

void ReusableStatements::keep(const ScannerPlace& start, const Scanner& scanner, const Instruction& instruction,
                              int32_t register_class_or_channel) {
    const ScannerPlace end = scanner.place();
    const int64_t line_advance = int64_t{end.line_number} - start.line_number;
    if (instruction.word_count < 0 || instruction.word_count > Instruction::max_words ||
        !std::in_range<uint16_t>(line_advance) || !std::in_range<int16_t>(end.column) ||
        !std::in_range<int8_t>(register_class_or_channel))
        return;
    kept_.push_back({.start_line = start.line_number,
                     .hllcode = instruction.hllcode,
                     .start_cursor = start.cursor,
                     .end_cursor = end.cursor,
                     .end_line_advance = static_cast<uint16_t>(line_advance),
                     .end_column = static_cast<int16_t>(end.column),
                     .end_kind = end.kind,
                     .end_current = end.current,
                     .word_count = static_cast<uint8_t>(instruction.word_count),
                     .register_class_or_channel = static_cast<int8_t>(register_class_or_channel)});
    for (int i = 0; i < instruction.word_count; ++i)
        words_.push_back(static_cast<uint16_t>(instruction.words[static_cast<size_t>(i)]));
}

bool ReusableStatements::take(const ScannerPlace& start, Scanner& scanner, Instruction& instruction,
                              int32_t& register_class_or_channel) {
    // Statements pass 2 compiles itself can end elsewhere than in pass 1; the
    // kept ones that start before this place are never reached.
    auto before_start = [&](const Kept& kept) {
        return kept.start_line < start.line_number ||
               (kept.start_line == start.line_number && kept.start_cursor < start.cursor);
    };
    while (next_ < kept_.size() && before_start(kept_[next_])) next_word_ += kept_[next_++].word_count;
    if (next_ == kept_.size()) return false;
    const Kept& kept = kept_[next_];
    if (kept.start_line != start.line_number || kept.start_cursor != start.cursor) return false;
    instruction.start(kept.hllcode);
    for (size_t i = 0; i < kept.word_count; ++i) instruction.append(words_[next_word_ + i]);
    register_class_or_channel = kept.register_class_or_channel;
    scanner.move_to({.line_number = kept.start_line + kept.end_line_advance,
                     .cursor = kept.end_cursor,
                     .current = kept.end_current,
                     .column = kept.end_column,
                     .kind = kept.end_kind});
    next_word_ += kept.word_count;
    ++next_;
    return true;
}

}  // namespace vorn
