// The expression splitter, fed as flattening feeds it: one piece of at most
// 255 characters with its blanks removed. Compound operands are split again,
// as flattening does; each must be shorter than the text it came from, or
// flattening would never end, and split as a range of the text it came from
// as its own text is split.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "prep/pieces.h"
#include "prep/split_expression.h"

namespace {

void split_completely(const std::string& text) {
    vorn::prep::Split split;
    if (!vorn::prep::split_expression(text, split)) return;
    if (split.operation.position >= text.size()) __builtin_trap();
    vorn::prep::ExpressionMatches found;
    vorn::prep::find_matches(text, found);
    for (const vorn::prep::OperandText* operand : {&split.left, &split.right}) {
        if (operand->operand_class != vorn::prep::OperandClass::compound) continue;
        if (operand->text.size() >= text.size()) __builtin_trap();
        const std::string own(operand->text);
        vorn::prep::Split in_place, alone;
        if (!vorn::prep::split_range(text, found, operand->from, operand->to, in_place) ||
            !vorn::prep::split_expression(own, alone) || in_place.operation.kind != alone.operation.kind ||
            in_place.operation.rank != alone.operation.rank ||
            in_place.operation.position != operand->from + alone.operation.position ||
            in_place.right.operand_class != alone.right.operand_class)
            __builtin_trap();
        split_completely(own);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    for (char c : std::string_view(reinterpret_cast<const char*>(data), size))
        if (c != ' ' && c != '\t' && c != '\n' && text.size() < vorn::prep::piece_length) text += c;
    split_completely(text);
    return 0;
}
