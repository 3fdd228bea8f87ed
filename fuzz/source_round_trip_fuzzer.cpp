// The way back from a download file, on instruction streams made from the
// input: each instruction an hllcode of the compiler's table (a byte no
// instruction has is taken onto the table), a word count and its words, as a
// download file holds them after its header, which the target writes. Where
// every instruction is written as a statement, the program compiles, alone in
// its folder, to the same bytes, and its file is written back to the same text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "decompile/source_program.h"
#include "output/download_file.h"
#include "support/compile.h"

namespace {

constexpr std::array<int32_t, 256> hllcode_table = [] {
    std::array<int32_t, 256> codes{};
    constexpr int32_t emitted[] = {
#define HLLCODE(code, identifier, display_name) code,
#include "output/hllcodes.def"
#undef HLLCODE
    };
    for (size_t byte = 0; byte < codes.size(); ++byte) codes[byte] = emitted[byte % std::size(emitted)];
    for (int32_t code : emitted) codes[static_cast<size_t>(code)] = code;
    return codes;
}();

std::string download_file(const std::uint8_t* data, std::size_t size) {
    vorn::DownloadFile file;
    file.restart();
    int32_t count = 0;
    for (std::size_t at = 0; at + 2 <= size;) {
        vorn::Instruction instruction;
        instruction.start(hllcode_table[data[at]]);
        const std::size_t words = std::min<std::size_t>({data[at + 1], (size - at - 2) / 2,
                                                         static_cast<std::size_t>(vorn::Instruction::max_words)});
        for (std::size_t i = 0; i < words; ++i)
            instruction.append(data[at + 2 + 2 * i] | (data[at + 3 + 2 * i] << 8));
        file.append(instruction);
        ++count;
        at += 2 + 2 * words;
    }
    file.rewrite_header(count);
    return std::string(file.bytes());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = download_file(data, size);
    for (const bool turbo : {false, true}) {
        const vorn::decompile::SourceProgram program = vorn::decompile::write_source(bytes, turbo);
        if (!program.refusal.empty()) return 0;
        if (program.text.empty()) __builtin_trap();
        if (program.instructions_left_out > 0) continue;
        vorn::testing::CompileOptions options;
        options.switches = program.settings.turbo ? "/turbo" : "";
        options.settings.io_expansion_count = program.settings.io_expansion_count;
        options.settings.reset_signature = program.settings.reset_signature;
        const vorn::testing::CompileResult compiled = vorn::testing::compile_program(program.text, options);
        if (compiled.download != bytes) __builtin_trap();
        if (vorn::decompile::write_source(compiled.download, program.settings.turbo).text != program.text)
            __builtin_trap();
    }
    return 0;
}
