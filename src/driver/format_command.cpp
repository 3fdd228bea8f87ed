/*
 * Reads the named files one after another, has format_program lay out each text, and then
 * compares, prints or replaces it. The text as read is kept beside the formatted one, since their
 * difference decides both the --check answer and whether a file is written. A file that fails does
 * not end the run: the loop goes on, and the exit status keeps the worst case met.
 */
#include "driver/format_command.h"

#include <algorithm>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>

#include "driver/source_format.h"
#include "platform/files.h"

namespace vorn {

int format_command(std::span<const std::string> arguments, const platform::Environment& environment,
                   std::istream& input, std::ostream& output, std::ostream& diagnostics) {
    const bool check_only = std::find(arguments.begin(), arguments.end(), "--check") != arguments.end();
    std::vector<std::string> files;
    std::copy_if(arguments.begin(), arguments.end(), std::back_inserter(files), [](const std::string& word) { return word != "--check"; });
    if (files.empty()) {
        diagnostics << "vornc: --format needs the name of a file (or - for standard input)\n";
        return 2;
    }
    const platform::Directory directory(environment.working_directory);
    int status = 0;
    for (const std::string& file : files) {
        // Stays empty for "-". The write below dereferences it only for a named file, and such a
        // file has a text only when its path was located.
        std::optional<std::filesystem::path> located;
        std::optional<std::string> text;
        if (file == "-") {
            text.emplace(std::istreambuf_iterator<char>(input), std::istreambuf_iterator<char>());
        } else if ((located = directory.locate(file))) {
            text = directory.read_bytes_located(*located);
        }
        if (!text) {
            const std::string why = directory.why_unreadable(file);
            diagnostics << "vornc: cannot read " << file << ": " << (why.empty() ? "No such file" : why) << '\n';
            status = 2;
            continue;
        }
        const FormattedProgram formatted = format_program(*text, environment);
        if (formatted.refusal) {
            diagnostics << "vornc: cannot format " << file << ": " << *formatted.refusal << '\n';
            // The maximum keeps an earlier 2: an unreadable file followed by a refused one still
            // ends with 2, a refusal alone with 1.
            status = std::max(status, 1);
            continue;
        }
        if (check_only) {
            if (formatted.text != *text) {
                diagnostics << "vornc: " << file << " is not laid out as vornc --format lays it out\n";
                status = std::max(status, 1);
            }
        } else if (file == "-") {
            output << formatted.text;
        } else if (formatted.text != *text) {
            if (const std::error_code error = directory.replace_located(*located, formatted.text)) {
                diagnostics << "vornc: cannot write " << file << ": " << error.message() << '\n';
                status = 2;
            }
        }
    }
    // A layout nobody could read is no success.
    return output.flush() && diagnostics.flush() ? status : 2;
}

}  // namespace vorn
