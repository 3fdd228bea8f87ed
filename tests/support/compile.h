// Compiles a program text in-process in a fresh directory and returns what the
// run left behind, decoded for assertions.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "compile/options.h"
#include "platform/settings.h"

namespace vorn::testing {

struct DecodedInstruction {
    int hllcode = 0;
    std::vector<uint16_t> words;
    bool operator==(const DecodedInstruction&) const = default;
};

// "int_host(1)": one instruction of one word, where a program needs filling.
inline const DecodedInstruction filler_instruction{26, {1}};

// A diagnostic as the listing shows it.
struct Report {
    int column = 0;  // the source column the caret stands under (the listing echo is 11 characters wide)
    std::string text;  // "***ERROR: Syntax error." or "***WARNING: ..."
};

struct CompileOptions {
    std::string switches;                          // command-line words after the source name
    platform::Settings settings;                   // ZR6_IOEXP, ZR6_RESET_SIGNATURE
    std::map<std::string, std::string> files;      // further files in the directory (includes, hll/system.lib)
    std::string source_name = "prog.hll";
    Strategy strategy;
};

struct CompileResult {
    int exit_status = 0;
    std::string download;  // prog.LOD bytes
    std::string listing;   // prog.LST
    std::string log;       // WINDOWS.TXT
    std::string temporary; // prog.TMP when left behind
    bool ok_status = false, error_status = false, warning_status = false;
    bool download_exists = false, listing_exists = false, temporary_exists = false;
    std::vector<DecodedInstruction> instructions;  // decoded from the download file; [0] is the PLC entry
    std::vector<Report> reports;                    // parsed from the listing, in order
};

// Compiles `source` as prog.hll (command line "prog" + switches) with SOURCE_DATE_EPOCH 0.
CompileResult compile_program(std::string_view source, const CompileOptions& options = {});

// The instructions after the PLC entry.
std::vector<DecodedInstruction> statement_instructions(const CompileResult& result);

// Compiles a program of one statement line and returns the first instruction
// after the PLC entry (hllcode 0 and no words when there is none).
DecodedInstruction compile_statement(std::string_view statement, const CompileOptions& options = {});

// What pass 2's statement loop alone makes of text as it reaches the statement
// compilers (the preparation passes neither lower-case nor flatten it).
struct PreparedResult {
    std::vector<DecodedInstruction> instructions;  // no PLC entry
    std::vector<Report> reports;
};
PreparedResult compile_prepared(std::string_view prepared_text, const Options& options = {});

}  // namespace vorn::testing
