/*
 * Runs the --source command: it parses the arguments, reads the whole download file into memory,
 * checks it for damage, has write_source rebuild the program and writes the text out. Each stage
 * reports its failure on the error stream and returns 1 before the next one starts. Status 2 is
 * decided last, after the text has been written, so an incomplete program still reaches its
 * reader.
 */
#include "decompile/source_command.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "decompile/source_program.h"
#include "output/download_dump.h"
#include "platform/path_names.h"

namespace vorn::decompile {
namespace {

struct SourceArguments {
    std::string input, output;
    bool turbo = false;
};

// Lowers the letters of the word but not of the wanted text, which must therefore be given in
// lower case.
bool lowered_equals(const std::string& word, std::string_view wanted) {
    if (word.size() != wanted.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != wanted[i]) return false;
    return true;
}

// A word like the compiler's switches: "/" and letters. An absolute file name
// holds a further "/" or a "." and is no switch.
bool is_switch(std::string_view word) {
    return word.size() > 1 && word[0] == '/' && word.find_first_of("/.", 1) == std::string_view::npos;
}

}  // namespace

int source_command(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    SourceArguments parsed;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        if (word == "--source") continue;
        // A trailing -o without a file name fails this test and the two after it, so it ends in
        // the usage message, as does a second input file. When -o is repeated, the last name
        // counts.
        if (word == "-o" && i + 1 < arguments.size()) {
            parsed.output = arguments[++i];
        } else if (is_switch(word)) {
            if (lowered_equals(word, "/turbo")) parsed.turbo = true;
            else err << "vorndump: warning: switch " << word << " ignored\n";
        } else if (parsed.input.empty() && word != "-o") {
            parsed.input = word;
        } else {
            err << "Usage: vorndump --source FILE.LOD [-o OUT.hll] [/turbo]\n";
            return 1;
        }
    }
    if (parsed.input.empty()) {
        err << "Usage: vorndump --source FILE.LOD [-o OUT.hll] [/turbo]\n";
        return 1;
    }
    const std::string& path = parsed.input;
    // Tested before opening because on some platforms a directory opens as a stream and fails only
    // when read.
    if (std::filesystem::is_directory(platform::path_from_utf8(path))) {
        err << "vorndump: " << path << ": cannot read: is a directory\n";
        return 1;
    }
    // Cleared so that the message cannot show an error left by an earlier call; if opening fails
    // without setting errno, the fixed text is used.
    errno = 0;
    std::ifstream in(platform::path_from_utf8(path), std::ios::binary);
    if (!in) {
        err << "vorndump: " << path << ": cannot read: " << (errno != 0 ? std::strerror(errno) : "cannot be opened") << "\n";
        return 1;
    }
    std::string bytes;
    // The last block is usually shorter than the buffer: that read fails but leaves a nonzero
    // gcount, so the loop still appends its bytes.
    std::array<char, 1 << 16> block;
    while (in.read(block.data(), block.size()) || in.gcount() > 0) bytes.append(block.data(), static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        err << "vorndump: " << path << ": cannot read: read error\n";
        return 1;
    }
    // Every problem found is listed before giving up, and decoding starts only when the list is
    // empty.
    if (const std::vector<DownloadProblem> problems = check_download_problems(bytes); !problems.empty()) {
        for (const DownloadProblem& problem : problems) err << "vorndump: " << path << ": " << describe(problem) << "\n";
        err << "vorndump: " << path << ": " << damaged_advice << "\n";
        return 1;
    }
    const SourceProgram program = write_source(bytes, parsed.turbo);
    if (!program.refusal.empty()) {
        err << "vorndump: " << path << ": no program compiles to this file: " << program.refusal << "\n";
        return 1;
    }
    if (parsed.output.empty()) {
        // The flush makes a failed write show up here, while the exit status can still report it.
        out << program.text;
        if (!out.flush()) return 1;
    } else {
        std::ofstream file(platform::path_from_utf8(parsed.output), std::ios::binary);
        file << program.text;
        if (!file.flush()) {
            err << "vorndump: " << parsed.output << ": cannot write\n";
            return 1;
        }
    }
    if (program.instructions_left_out > 0) {
        err << "vorndump: " << path << ": " << program.instructions_left_out
            << " instruction(s) written as comments: the program does not compile back to the file\n";
        return 2;
    }
    return 0;
}

}  // namespace vorn::decompile
