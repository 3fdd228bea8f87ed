// A scanner over a text, with the listing and log it writes to, for unit tests.
#pragma once

#include <string>
#include <vector>

#include "lex/scanner.h"
#include "output/diagnostics.h"
#include "output/download_file.h"
#include "output/instruction.h"
#include "output/listing.h"

namespace vorn::testing {

struct ScannerHarness {
    explicit ScannerHarness(std::string program_text) : program(std::move(program_text)) {
        scanner.start(program);
        scanner.next_char();
    }
    // Token kinds up to and including END_OF_FILE (at most 100).
    std::vector<TokenKind> kinds() {
        std::vector<TokenKind> result;
        do {
            scanner.next_token();
            result.push_back(scanner.kind);
        } while (scanner.kind != TokenKind::END_OF_FILE && result.size() < 100);
        return result;
    }

    std::string program;
    Listing listing;
    std::string log;
    Instruction instruction;
    DownloadFile download;
    Diagnostics diagnostics{listing, log, instruction, download};
    Scanner scanner{listing, diagnostics};
};

}  // namespace vorn::testing
