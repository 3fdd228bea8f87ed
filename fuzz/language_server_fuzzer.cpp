// The language server in-process over string streams, on a fresh directory per
// input. Sections, each optional after the first: the program opened in the
// editor (prog.hll), the include file inc.hll on disk, a changed text of the
// program, bytes appended to the client's messages as they are (framing and JSON
// of any shape), and requests: each pair of bytes (up to 64 pairs) asks one of
// the position requests at a line and column taken from it. The server must neither crash
// nor hang, and must end with the exit status of a session that was shut down.
#include <array>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "harness/sections.h"
#include "lsp/server.h"
#include "lsp/uri.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

constexpr std::array<const char*, 7> position_requests = {
    "textDocument/hover",      "textDocument/definition", "textDocument/completion",
    "textDocument/references", "textDocument/signatureHelp", "textDocument/documentSymbol",
    "textDocument/codeAction"};

std::string frame(const json& message) {
    // Texts that are not UTF-8 travel with the bytes replaced, as a client's JSON would carry them.
    const std::string body = message.dump(-1, ' ', false, json::error_handler_t::replace);
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const vorn::fuzz::Sections sections(data, size);
    vorn::testing::TempDir dir;
    if (auto file = sections.at(1)) dir.write("inc.hll", *file);
    const std::string uri = vorn::lsp::uri_from_path(dir.path() / "prog.hll");

    // An input of odd size names a workspace folder that holds neither file: the
    // include file is then outside the user's files, its errors shown at its directives.
    json initialize = {{"capabilities", {{"textDocument", {{"hover", {{"contentFormat", {"markdown"}}}}}}}}};
    if (size % 2 == 1)
        initialize["workspaceFolders"] = json::array({{{"uri", vorn::lsp::uri_from_path(dir.path() / "cell")}, {"name", "cell"}}});
    std::string input = frame({{"jsonrpc", "2.0"}, {"id", 0}, {"method", "initialize"}, {"params", initialize}});
    input += frame({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
                    {"params", {{"textDocument", {{"uri", uri}, {"version", 1}, {"text", std::string(sections.text(0))}}}}}});
    if (auto changed = sections.at(2))
        input += frame({{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
                        {"params", {{"textDocument", {{"uri", uri}, {"version", 2}}},
                                    {"contentChanges", json::array({{{"text", std::string(*changed)}}})}}}});
    // At most 64 requests: more only slow the fuzzing down.
    const std::string_view requests = sections.text(4).substr(0, 128);
    for (std::size_t i = 0; i + 1 < requests.size(); i += 2) {
        const json position = {{"line", static_cast<unsigned char>(requests[i]) % 64},
                               {"character", static_cast<unsigned char>(requests[i + 1])}};
        input += frame({{"jsonrpc", "2.0"}, {"id", 100 + i}, {"method", position_requests[i / 2 % position_requests.size()]},
                        {"params", {{"textDocument", {{"uri", uri}}}, {"position", position},
                                    {"range", {{"start", position}, {"end", position}}},
                                    {"context", {{"includeDeclaration", true}, {"diagnostics", json::array()}}}}}});
    }
    input += sections.text(3);
    // Whatever the bytes before left half-read, a complete shutdown follows them.
    const std::string shutdown = frame({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "shutdown"}}) +
                                 frame({{"jsonrpc", "2.0"}, {"method", "exit"}});

    std::istringstream in(input + "\r\n\r\n" + shutdown);
    std::ostringstream out;
    const int status = vorn::lsp::serve(in, out, vorn::lsp::process_server_options());
    if (status != 0 && status != 1) __builtin_trap();
    return 0;
}
