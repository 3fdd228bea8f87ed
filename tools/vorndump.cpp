// vorndump FILE.LOD: checks a download file and prints it readably.
#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "decompile/source_command.h"
#include "driver/release.h"
#include "output/download_dump.h"
#include "output/download_file.h"
#include "platform/process.h"

namespace {

// Everything up to the first blank line doubles as the short usage for wrong arguments, so the
// synopsis must stay first and end with that blank line.
constexpr std::string_view usage_text =
    "Usage: vorndump FILE.LOD\n"
    "       vorndump --source FILE.LOD [-o OUT.hll] [/turbo]\n"
    "       vorndump --help | --version\n"
    "\n"
    "Checks a download file written by vornc (signature, version, byte-order words,\n"
    "instruction count, checksum, truncation) and prints its header and every\n"
    "instruction with its name. A damaged file gets a message for each damage on\n"
    "standard error and exit status 1, and so does a dump that cannot be written.\n"
    "\n"
    "  --source   print the program that compiles back to the file (exit status 2\n"
    "             when some instructions can only be written as comments)\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "See vorndump(1).\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = vorn::platform::command_arguments(argc, argv);
    // Stays empty unless there is exactly one argument, so "--help extra" gets the short usage and
    // status 1, not the help text.
    const std::string_view argument = arguments.size() == 1 ? std::string_view(arguments[0]) : std::string_view();
    // Looked for at any position and before everything else: a command line holding --source goes
    // whole to source_command, even with --help in it.
    if (std::ranges::find(arguments, "--source") != arguments.end())
        return vorn::decompile::source_command(arguments, std::cout, std::cerr);
    if (argument == "--help") {
        std::cout << usage_text;
    } else if (argument == "--version") {
        std::cout << "vorndump " << vorn::release_version() << " (download files of version "
                  << vorn::DownloadFile::major_version << "." << vorn::DownloadFile::minor_version << ")\n";
    } else if (arguments.size() != 1) {
        // The + 1 keeps the newline that ends the synopsis and drops the blank line after it.
        std::cerr << usage_text.substr(0, usage_text.find("\n\n") + 1);
        return 1;
    } else {
        return vorn::dump_download_file(arguments[0], std::cout, std::cerr);
    }
    // Reached only after --help or --version. Flushing here brings out a write error while the
    // exit status can still report it.
    return std::cout.flush() ? 0 : 1;
}
