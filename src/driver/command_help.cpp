/*
 * Answers the two command lines that need no compilation, --help and --version, by handing back
 * the text to print. command_help compares the first argument with both words; the usage is a
 * fixed literal, while the version line is put together on each request from the release and the
 * numbers kept in DownloadFile. Nothing is printed here, so the caller chooses the stream and the
 * exit status.
 */
#include "driver/command_help.h"

#include "driver/release.h"
#include "output/download_file.h"
#include "output/format.h"

namespace vorn {
namespace {

// The literals join into one string, so each line carries its own \n, the last included, and a
// caller need add none. The text repeats rules kept elsewhere and has to change with them: the
// statuses 0, 1 and 2 of --check come from check_command, the 2 of --explain from explain_command,
// and the format names stand in check_command's own complaint too. Status 255 is the -1 of
// compile_command_line where the system keeps the low eight bits of an exit status.
constexpr const char* usage_text =
    "Usage: vornc FILENAME[.hll] [/turbo]\n"
    "       vornc --check [-fdiagnostics-format=text|json|sarif] FILENAME[.hll]... [/turbo]\n"
    "       vornc --format [--check] FILE...\n"
    "       vornc --explain N\n"
    "       vornc --help | --version\n"
    "\n"
    "Compiles the VORN program FILENAME into the download file of the Zr6 motion\n"
    "controller. \".HLL\" is assumed when FILENAME has no \".\"; a name that does not\n"
    "exist as written is looked up ignoring case.\n"
    "\n"
    "  /turbo     TURBO mode (any other switch is ignored with a warning)\n"
    "  --check    check each program (\"-\": standard input) as a run would compile\n"
    "             it, write no file at all, show the diagnostics on standard error;\n"
    "             exit status 0 without errors, 1 with errors, 2 when a program\n"
    "             cannot be read or its check ends early, or the diagnostics\n"
    "             cannot be written; a word starting with \"/\" that names a\n"
    "             program is a program; -fdiagnostics-format=json or =sarif:\n"
    "             one JSON document (GCC's records, a SARIF 2.1.0 log) on\n"
    "             standard output instead; an unknown format: exit status 2\n"
    "  --format   lay out each file in place in the one layout (IF, WHILE and\n"
    "             label bodies indented, one blank after a comma, keywords in\n"
    "             lower case; comments, texts and directives as written), only\n"
    "             where it compiles to the same download file; \"-\": standard\n"
    "             input to standard output; with --check change nothing and\n"
    "             exit 1 when a file would change; exit status 1 when a\n"
    "             program is refused, 2 when a file cannot be read or written\n"
    "  --explain  print what message N (a number, or its code VORNnnn as the\n"
    "             SARIF log names it) means, why it comes and how to fix it;\n"
    "             exit status 2 when N names no message\n"
    "  --help     print this text and exit\n"
    "  --version  print the compiler's version and exit\n"
    "\n"
    "Written under FILENAME up to its first \".\", folders included: BASE.LOD (the\n"
    "download file) and BASE.LST (the listing). Written into the working directory:\n"
    "WINDOWS.TXT (the log) and the empty status files VORNCOK.TMP (the run\n"
    "finished), VORNCERR.TMP (errors were found) and VORNCWRN.TMP (warnings).\n"
    "\n"
    "Settings: ZR6_IOEXP (I/O expansion units, default 0), ZR6_RESET_SIGNATURE\n"
    "(the reset command's signature, default 170), on Windows when unset the values\n"
    "IOExp and ResetSignature of the registry key HKEY_CURRENT_USER\\SOFTWARE\\ZR6;\n"
    "SOURCE_DATE_EPOCH (the date shown in the listing), VORNC_DIAGNOSTICS (gcc:\n"
    "errors and warnings also on standard error as FILE:LINE:COLUMN: error: TEXT\n"
    "with the line and a caret, the default when standard error is a terminal; off:\n"
    "never; json, sarif: the document on standard output, also --check's; any\n"
    "other value is refused), NO_COLOR (set: no colours on the terminal).\n"
    "\n"
    "Exit status: 0 when the run completed or ended early in an orderly way (the\n"
    "files tell the result), 255 when it was aborted: more than 1000 errors or\n"
    "warnings, a fatal error, an output that could not be written (full disk, I/O\n"
    "error, file size limit, a log or status file that cannot be created), memory\n"
    "that ran out, or a malformed SOURCE_DATE_EPOCH. Standard error says why.\n"
    "See vornc(1).\n";

// The release, then the compiler version the log banner shows and download files carry.
std::string version_text() {
    // A string_view need not end in a null character, so the format below takes its length through
    // %.*s, which expects an int: hence the cast.
    const std::string_view release = release_version();
    // The minor number counts thousandths and %4.3f prints three decimals: major 2 and minor 35
    // would show as 2.035. A minor number of 1000 or more would carry into the major one.
    return format("vornc %.*s (Zr6 VORN Compiler, Version %4.3f)\n", static_cast<int>(release.size()), release.data(),
                  DownloadFile::major_version + DownloadFile::minor_version * 0.001);
}

}  // namespace

// The comparison is exact, case included: "--Help" or "--help=x" gives nullopt, as does an empty
// argument.
std::optional<std::string> command_help(std::string_view first_argument) {
    if (first_argument == "--help") return usage_text;
    if (first_argument == "--version") return version_text();
    return std::nullopt;
}

}  // namespace vorn
