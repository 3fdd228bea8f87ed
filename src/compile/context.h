// The per-compilation context every statement compiler works on: options, the
// pass, scanner, diagnostics, the current instruction, the emission totals and
// the records pass 1 leaves for pass 2.
#pragma once

#include <string>

#include "compile/options.h"
#include "compile/records.h"
#include "lex/scanner.h"
#include "output/diagnostics.h"
#include "output/download_file.h"
#include "output/instruction.h"
#include "output/listing.h"

namespace vorn {

enum class Pass { one, two };

struct Context {
    Context(const Options& run_options, Listing& listing_file, std::string& log, DownloadFile& download_file)
        : options(run_options),
          listing(listing_file),
          download(download_file),
          diagnostics(listing_file, log, instruction, download_file),
          scanner(listing_file, diagnostics) {}
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Options options;
    Pass pass = Pass::one;
    Instruction instruction;
    Listing& listing;
    DownloadFile& download;
    // Instructions counted so far, the PLC entry instruction included: while a
    // statement compiler runs, the index its instruction will get.
    int32_t instruction_counter = 1;
    Diagnostics diagnostics;
    Scanner scanner;
    bool plc_section = false;  // inside the PLC program (pass 2)
    // The register class of a condition's register tests, which is also the ADC
    // channel word of an assignment: word 1 of those instructions in TURBO mode.
    int32_t register_class_or_channel = 0;
    ProgramRecords records;
};

// A statement compiler: called right after the statement's first token was read.
using StatementCompiler = void (*)(Context& context, int argument);

}  // namespace vorn
