// Checking a download file and printing it readably: the header fields, then
// one line per instruction with its hllcode's name. What vorndump does, and the
// end-to-end tests' view of the files they compile.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

enum class DownloadProblemKind {
#define DOWNLOAD_PROBLEM(identifier, text) identifier,
#include "output/download_problems.def"
#undef DOWNLOAD_PROBLEM
};

struct DownloadProblem {
    DownloadProblemKind kind;
    std::string detail;  // what was found, where, and what was expected
};

// What a person should do with a damaged file.
inline constexpr const char* damaged_advice =
    "the file is damaged; do not load it into a controller: compile its program again with vornc, "
    "or copy the file again if it was copied";

// "checksum mismatch: the header says ..., the instructions sum to ...".
std::string describe(const DownloadProblem& problem);

struct DownloadCheck {
    std::string dump;                      // the header and the instructions, as far as they could be read
    std::vector<DownloadProblem> problems;  // empty for a sound file
};

// Checks the bytes of a download file and dumps them. A file too short for its
// header, or one without the signature, is not dumped at all; otherwise the
// dump holds every complete instruction.
DownloadCheck check_download(std::string_view bytes);

// The problems check_download finds, without the dump.
std::vector<DownloadProblem> check_download_problems(std::string_view bytes);

// vorndump FILE: prints the dump of a sound file to `out` and returns 0; for a
// file that cannot be read or is damaged, or a dump that cannot be written to
// `out`, prints each problem to `err` and returns 1.
// A regular file is read in pieces, however large: checked first, then dumped.
int dump_download_file(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace vorn
