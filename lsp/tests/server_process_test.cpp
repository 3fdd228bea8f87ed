// The built server as an editor starts it, over real pipes: initialize, open a
// program by the URI the editor writes for it, its diagnostics, shutdown, exit.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/framing.h"
#include "platform/child_process.h"
#include "platform/path_names.h"
#include "support/temp_dir.h"

namespace vorn::lsp {
namespace {

using nlohmann::json;
using vorn::testing::TempDir;
// An upper bound on each wait, not a pause: await returns as soon as a message fits. It is
// generous so that a slow machine does not fail the tests.
constexpr std::chrono::seconds answer_time{60};

// One message in the form the server reads: the JSON text with the header that write_frame puts
// before it.
std::string framed(const json& message) {
    std::ostringstream out;
    write_frame(out, message.dump());
    return out.str();
}

// The whole messages of the output so far.
std::vector<json> messages_in(std::string_view output) {
    std::istringstream in{std::string(output)};
    std::vector<json> messages;
    // Stops at the first frame that is not whole, which is normal while the server is still
    // writing. Parsing is told not to throw, so a body that is no JSON becomes a discarded value,
    // which await skips because it is no object.
    for (Frame frame = read_frame(in); frame.status == FrameStatus::message; frame = read_frame(in))
        messages.push_back(json::parse(frame.body, nullptr, false));
    return messages;
}

// The URI VS Code writes for a file: the drive letter, where there is one, in
// lower case and its colon as %3A ("file:///c%3A/Users/..."), every byte but
// the unreserved ones and "/" percent-encoded.
std::string editor_uri(const std::filesystem::path& path) {
    std::string name = platform::utf8_from_path(path, true);
    // The cast to unsigned char is needed because the <cctype> functions are undefined for
    // negative values, and bytes of a UTF-8 name may be negative as char.
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if (!name.starts_with('/')) name.insert(0, "/");
    std::string uri = "file://";
    for (const unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            uri += static_cast<char>(c);
        } else {
            // Room for "%", two hex digits and the closing zero. Since c is unsigned, %02X gives
            // two digits for bytes above 0x7F too: é becomes %C3%A9.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            uri += escape;
        }
    }
    return uri;
}

// Runs the server as a child process and speaks to it through its pipes. The constructor starts it
// and keeps the error instead of throwing. The other methods use child_ unchecked, so a test must
// assert started() first.
class ServerProcess {
public:
    explicit ServerProcess(const std::filesystem::path& directory) {
        std::error_code error;
        child_ = platform::ChildProcess::start(
            {.program = platform::path_from_utf8(VORNC_LSP_EXECUTABLE), .working_directory = directory}, error);
        start_error_ = error;
    }
    ::testing::AssertionResult started() const {
        if (child_) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "cannot start " << VORNC_LSP_EXECUTABLE << ": " << start_error_.message();
    }

    void send(const json& message) { child_->write_input(framed(message)); }

    // The first message the server sends that `wanted` takes, waiting for it;
    // null when none comes in time.
    json await(const std::function<bool(const json&)>& wanted) {
        json found;
        child_->wait_for_output(
            [&](std::string_view output) {
                // The output is parsed from its beginning on each call, so a message that arrived
                // before await was called is found as well, and the earliest match wins. The comma
                // expression stores the match and then returns true to end the wait.
                for (json& message : messages_in(output))
                    if (message.is_object() && wanted(message)) return found = std::move(message), true;
                return false;
            },
            answer_time);
        return found;
    }
    json response(int id) {
        // Notifications have no id and compare as null, which equals no number, so diagnostics
        // sent before the answer are passed over.
        return await([&](const json& message) { return message.value("id", json()) == id; });
    }

    platform::ChildOutcome finish() { return child_->finish(answer_time); }
    std::string output() const { return child_->standard_output(); }

private:
    std::unique_ptr<platform::ChildProcess> child_;
    std::error_code start_error_;
};

TEST(ServerProcess, AnswersAnEditorOverItsStandardStreams) {
    TempDir dir;
    dir.write("steps.inc", "delay(1)\n");
    dir.write("prog.hll", "plc_program:\nend\nmain:\n#include \"steps.inc\"\nfoo bar\nend\n");
    const std::string uri = editor_uri(dir.path() / "prog.hll");
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.started());

    server.send({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"},
                 {"params", {{"processId", nullptr}, {"rootUri", editor_uri(dir.path())}, {"capabilities", json::object()}}}});
    // The answer is awaited before anything else is sent, as the protocol asks of a client.
    const json initialized = server.response(1);
    ASSERT_TRUE(initialized.contains("result")) << "the server wrote: " << server.output();
    EXPECT_TRUE(initialized["result"].contains("capabilities"));

    server.send({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
    server.send({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
                 {"params", {{"textDocument", {{"uri", uri}, {"languageId", "vorn"}, {"version", 1},
                                               {"text", dir.read("prog.hll")}}}}}});
    // The URI is compared as a string, so the server must publish under the spelling the editor
    // used. A differently encoded URI for the same file would not match, and the wait would run
    // out.
    const json published = server.await([&](const json& message) {
        return message.value("method", "") == "textDocument/publishDiagnostics" && message["params"]["uri"] == uri;
    });
    ASSERT_TRUE(published.is_object()) << "no diagnostics for " << uri << "; the server wrote: " << server.output();
    // One error, on the line that is no statement: the include file was found.
    const json& diagnostics = published["params"]["diagnostics"];
    ASSERT_EQ(diagnostics.size(), 1u) << diagnostics;
    EXPECT_EQ(diagnostics[0]["range"]["start"]["line"], 4) << diagnostics;
    // Severity 1 is the protocol's Error.
    EXPECT_EQ(diagnostics[0]["severity"], 1) << diagnostics;

    server.send({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}});
    const json shut_down = server.response(2);
    ASSERT_TRUE(shut_down.contains("result")) << "the server wrote: " << server.output();
    server.send({{"jsonrpc", "2.0"}, {"method", "exit"}});
    const platform::ChildOutcome outcome = server.finish();
    EXPECT_FALSE(outcome.timed_out);
    EXPECT_EQ(outcome.exit_status, 0) << outcome.standard_error;
}

// Changes typed in a burst into a program whose check takes far longer than the
// pause between two of them: each change stops the check of the text before it,
// so diagnostics come for the opened text and for the last one alone.
TEST(ServerProcess, ABurstOfChangesPublishesOnlyTheLastText) {
    TempDir dir;
    std::string text = "plc_program:\nend\nmain:\n";
    // The size makes a check last much longer than the 20 ms between changes. With a short
    // program, checks could finish in between and publish versions that the test expects to be
    // missing.
    for (int line = 0; line < 200000; ++line) text += "var1 = var2 * 3 + var4\n";
    text += "end\n";
    dir.write("prog.hll", text);
    const std::string uri = editor_uri(dir.path() / "prog.hll");
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.started());
    server.send({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"},
                 {"params", {{"processId", nullptr}, {"rootUri", editor_uri(dir.path())}, {"capabilities", json::object()}}}});
    server.send({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
    server.send({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
                 {"params", {{"textDocument", {{"uri", uri}, {"languageId", "vorn"}, {"version", 1}, {"text", text}}}}}});
    const auto published_for = [&](int version) {
        // The returned lambda outlives this call, so `version` is captured by value; `uri` belongs
        // to the test and may stay a reference. A message without a version counts as 0, which
        // matches none of the versions used.
        return [&, version](const json& message) {
            return message.value("method", "") == "textDocument/publishDiagnostics" && message["params"]["uri"] == uri &&
                   message["params"].value("version", 0) == version;
        };
    };
    // The burst starts only after version 1 is published. Sent earlier, the first change could
    // stop that check, and 1 would be missing from the final list.
    ASSERT_TRUE(server.await(published_for(1)).is_object()) << "the server wrote: " << server.output();

    // Version v makes one more line wrong: lines 3 to v + 1 (from 0).
    constexpr int last_version = 6;
    for (int version = 2; version <= last_version; ++version) {
        const json range = {{"start", {{"line", version + 1}, {"character", 0}}},
                            {"end", {{"line", version + 1}, {"character", 22}}}};
        server.send({{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
                     {"params", {{"textDocument", {{"uri", uri}, {"version", version}}},
                                 {"contentChanges", json::array({{{"range", range}, {"text", "foo bar"}}})}}}});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const json last = server.await(published_for(last_version));
    ASSERT_TRUE(last.is_object()) << "the server wrote: " << server.output();
    // Versions 2 to 6 each spoil one line, so 5 diagnostics are expected. Each change carries only
    // its own line, so the count also shows that the edits of stopped checks were still applied.
    EXPECT_EQ(last["params"]["diagnostics"].size(), static_cast<size_t>(last_version - 1));
    server.send({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}});
    server.send({{"jsonrpc", "2.0"}, {"method", "exit"}});
    const platform::ChildOutcome outcome = server.finish();
    EXPECT_EQ(outcome.exit_status, 0);

    std::vector<int> versions;
    // Goes through the complete output once the process has ended, so a late or repeated
    // publication would show up in the list as well.
    for (const json& message : messages_in(outcome.standard_output))
        if (message.value("method", "") == "textDocument/publishDiagnostics") versions.push_back(message["params"].value("version", 0));
    EXPECT_EQ(versions, (std::vector<int>{1, last_version}));
}

}  // namespace
}  // namespace vorn::lsp
