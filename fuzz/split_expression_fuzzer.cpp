// The expression splitter, fed as flattening feeds it: one piece of at most
// 255 characters with its blanks removed. Compound operands are split again,
// as flattening does; each must be shorter than the text it came from, or
// flattening would never end.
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
    for (const vorn::prep::OperandText* operand : {&split.left, &split.right}) {
        if (operand->operand_class != vorn::prep::OperandClass::compound) continue;
        if (operand->text.size() >= text.size()) __builtin_trap();
        split_completely(std::string(operand->text));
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
