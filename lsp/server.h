// vornc-lsp's protocol: JSON-RPC messages in, answers and diagnostics out, on
// one thread, while the checks run on a worker thread. Documents are
// synchronised by changes of ranges (or whole texts); the programs they belong
// to are checked once the client has nothing more queued (so a burst of
// changes costs one check) or when a request needs the newest check (rename,
// references, quick fixes); hover, definition, completion and the like answer
// from the last check at once, also while a check runs.
#pragma once

#include <filesystem>
#include <istream>
#include <ostream>

#include "platform/settings.h"
#include "workspace.h"

namespace vorn::lsp {

// The address of the message page installed with a server started from
// `program_file` (share/doc/vornc/messages.md beside its bin folder in the
// Debian package, beside the program in the Windows zip), as a file URI: each
// diagnostic's code links to its section. Empty where no page is installed
// there, so that no link leads nowhere; found from the program's own place, an
// installation moved elsewhere (an unpacked zip) still finds its page.
std::string message_page_beside(const std::filesystem::path& program_file);
extern const std::filesystem::path message_page_from_program;  // the page's path from the program's folder
std::string installed_message_page();

struct ServerOptions {
    Analyser analyser;                       // vorn::check, or a stand-in in tests
    platform::VariableLookup environment;    // defaults of the ZR6_* settings
    platform::RegistryLookup registry;       // where the environment sets none (the system's; none in tests)
    std::string message_page = installed_message_page();  // empty: diagnostics link to no page
};

ServerOptions process_server_options();

// Serves one client until it sends "exit" or the input ends. Returns the exit
// status: 0 when "shutdown" came before "exit", 1 otherwise.
int serve(std::istream& in, std::ostream& out, const ServerOptions& options);

}  // namespace vorn::lsp
