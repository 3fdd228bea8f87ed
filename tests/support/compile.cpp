/*
 * Runs the compiler in-process and turns its output into values that tests can compare.
 * compile_program drives a whole run on files in a temporary directory and reads back what it
 * left, while compile_prepared feeds text straight to the statement loop with everything in
 * memory. Both end in decode_instructions and parse_reports. A full run puts the PLC entry at
 * index 0, which statement_instructions drops; the statement loop alone gives no such entry.
 */
#include "support/compile.h"

#include <sstream>

#include "compile/context.h"
#include "driver/run.h"
#include "driver/run_with_strategy.h"
#include "driver/statement_loop.h"
#include "support/epoch.h"
#include "support/temp_dir.h"

namespace vorn::testing {
namespace {

std::vector<DecodedInstruction> decode_instructions(std::string_view bytes) {
    std::vector<DecodedInstruction> instructions;
    // The first instruction begins at byte 50, after the header. Each one is a code byte, a count
    // byte and that many 16-bit words, low byte first: 26, 1, 1, 0 decodes to hllcode 26 with the
    // single word 1.
    size_t at = 50;
    while (at + 2 <= bytes.size()) {
        DecodedInstruction instruction;
        instruction.hllcode = static_cast<unsigned char>(bytes[at]);
        size_t count = static_cast<unsigned char>(bytes[at + 1]);
        at += 2;
        // The size check ends a cut-off instruction early, so it is returned with fewer words than
        // its count byte says.
        for (size_t i = 0; i < count && at + 2 <= bytes.size(); ++i, at += 2)
            instruction.words.push_back(static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                                              (static_cast<unsigned char>(bytes[at + 1]) << 8)));
        instructions.push_back(std::move(instruction));
    }
    return instructions;
}

// A report in the listing is a caret line (blanks and "^") followed by its text line.
std::vector<Report> parse_reports(std::string_view listing) {
    std::vector<Report> reports;
    std::istringstream in{std::string(listing)};
    std::string line, previous;
    while (std::getline(in, line)) {
        if ((line.rfind(" ***ERROR: ", 0) == 0 || line.rfind(" ***WARNING: ", 0) == 0) &&
            previous.find_first_not_of(' ') != std::string::npos && previous.back() == '^' &&
            previous.find_first_not_of(' ') == previous.size() - 1) {
            // The caret is the last character of its line, so the line's length is its position,
            // and taking off the echo's 11 characters leaves a column counted from 1: 12
            // characters give column 1. substr drops the blank before the asterisks.
            reports.push_back({static_cast<int>(previous.size()) - 11, line.substr(1)});
        }
        previous = line;
    }
    return reports;
}

}  // namespace

CompileResult compile_program(std::string_view source, const CompileOptions& options) {
    TempDir dir;
    dir.write(options.source_name, source);
    for (const auto& [name, text] : options.files) dir.write(name, text);
    platform::Environment environment;
    environment.working_directory = dir.path();
    environment.settings = options.settings;
    environment.start_time = epoch_start_time();
    // Cut at the first dot, "prog.hll" gives "prog"; a name without a dot is kept whole.
    std::string base = options.source_name.substr(0, options.source_name.find('.'));

    CompileResult result;
    result.exit_status =
        run_with_strategy(base + (options.switches.empty() ? "" : " " + options.switches), environment, options.strategy);
    // Existence is recorded apart from the contents, so a test can tell an empty file from an
    // absent one.
    result.download_exists = dir.exists(base + ".LOD");
    result.listing_exists = dir.exists(base + ".LST");
    result.temporary_exists = dir.exists(base + ".TMP");
    result.download = dir.read(base + ".LOD");
    result.listing = dir.read(base + ".LST");
    result.temporary = dir.read(base + ".TMP");
    result.log = dir.read("WINDOWS.TXT");
    result.ok_status = dir.exists("VORNCOK.TMP");
    result.error_status = dir.exists("VORNCERR.TMP");
    result.warning_status = dir.exists("VORNCWRN.TMP");
    result.instructions = decode_instructions(result.download);
    result.reports = parse_reports(result.listing);
    return result;
}

std::vector<DecodedInstruction> statement_instructions(const CompileResult& result) {
    // Without this check, begin() + 1 would step past the end of an empty list.
    if (result.instructions.empty()) return {};
    return {result.instructions.begin() + 1, result.instructions.end()};
}

DecodedInstruction compile_statement(std::string_view statement, const CompileOptions& options) {
    CompileResult result = compile_program(std::string(statement) + "\n", options);
    auto instructions = statement_instructions(result);
    if (instructions.empty()) return {};
    return instructions[0];
}

PreparedResult compile_prepared(std::string_view prepared_text, const Options& options) {
    Listing listing;
    std::string log;
    DownloadFile download;
    Context context(options, listing, log, download);
    context.pass = Pass::two;
    // Must come before the loop: decode_instructions skips 50 bytes here too, so the instructions
    // have to start at the same offset as in a download file.
    download.restart();
    context.scanner.start(prepared_text);
    run_statement_loop(context);
    return {decode_instructions(download.bytes()), parse_reports(listing.text())};
}

}  // namespace vorn::testing
