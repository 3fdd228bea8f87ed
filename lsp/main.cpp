// vornc-lsp: the language server of VORN, speaking the Language Server
// Protocol on standard input and output.
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/memory.h"
#include "platform/standard_streams.h"
#include "server.h"

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("vornc-lsp 5.0");
        return 0;
    }
    if (argc > 1) {
        std::fputs("usage: vornc-lsp\n"
                   "Speaks the Language Server Protocol on standard input and output; an editor starts it.\n",
                   argc > 1 && std::strcmp(argv[1], "--help") == 0 ? stdout : stderr);
        return std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
    }
    // The protocol's framing counts bytes: no line-end translation, no end at a Ctrl-Z.
    vorn::platform::use_binary_standard_streams();
    // Unsynchronised streams read ahead and can tell whether more input waits.
    // They read and write the descriptors of stdin and stdout, in the mode just set.
    std::ios::sync_with_stdio(false);
    // Every change compiles the whole program again: the next check reuses the
    // pages the last one touched instead of having fresh ones mapped.
    vorn::platform::keep_freed_memory_for_reuse();
    vorn::platform::keep_pages_of_freed_blocks();
    return vorn::lsp::serve(std::cin, std::cout, vorn::lsp::process_server_options());
}
