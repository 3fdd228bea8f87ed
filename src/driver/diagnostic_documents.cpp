/*
 * Sends the checked programs to the writer of the chosen format.
 */
#include "driver/diagnostic_documents.h"

namespace vorn {

void write_diagnostics(std::ostream& out, std::span<const CheckedProgram> programs,
                       platform::DiagnosticsFormat format, TerminalStyle style) {
    switch (format) {
    // Text is printed program by program; the style matters only here, since the JSON and SARIF
    // writers take all programs at once without it.
    case platform::DiagnosticsFormat::text:
        for (const CheckedProgram& program : programs)
            print_diagnostics(out, program.result, program.directory, style);
        return;
    case platform::DiagnosticsFormat::json: write_json_diagnostics(out, programs); return;
    case platform::DiagnosticsFormat::sarif: write_sarif_log(out, programs); return;
    }
}

}  // namespace vorn
