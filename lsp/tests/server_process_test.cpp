// The built server as an editor starts it, over real pipes: initialize, open a
// program by the URI the editor writes for it, its diagnostics, shutdown, exit.
#include <gtest/gtest.h>

#include <algorithm>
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
constexpr std::chrono::seconds answer_time{60};

std::string framed(const json& message) {
    std::ostringstream out;
    write_frame(out, message.dump());
    return out.str();
}

// The whole messages of the output so far.
std::vector<json> messages_in(std::string_view output) {
    std::istringstream in{std::string(output)};
    std::vector<json> messages;
    for (Frame frame = read_frame(in); frame.status == FrameStatus::message; frame = read_frame(in))
        messages.push_back(json::parse(frame.body, nullptr, false));
    return messages;
}

// The URI VS Code writes for a file: the drive letter, where there is one, in
// lower case and its colon as %3A ("file:///c%3A/Users/..."), every byte but
// the unreserved ones and "/" percent-encoded.
std::string editor_uri(const std::filesystem::path& path) {
    std::string name = platform::utf8_from_path(path, true);
    if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])))
        name[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if (!name.starts_with('/')) name.insert(0, "/");
    std::string uri = "file://";
    for (const unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            uri += static_cast<char>(c);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            uri += escape;
        }
    }
    return uri;
}

// Whether a message publishes the diagnostics of that version of the document.
std::function<bool(const json&)> diagnostics_of(const std::string& uri, int version) {
    return [uri, version](const json& message) {
        return message.value("method", "") == "textDocument/publishDiagnostics" && message["params"]["uri"] == uri &&
               message["params"].value("version", 0) == version;
    };
}

// A program whose check takes far longer than the pause between two keystrokes:
// 200000 assignments under main:, from line 3 (from 0) on, after `first_lines`
// and before `last_lines`.
std::string long_program(const std::string& first_lines, const std::string& last_lines) {
    std::string text = "plc_program:\nend\nmain:\n" + first_lines;
    for (int line = 0; line < 200000; ++line) text += "var1 = var2 * 3 + var4\n";
    return text + "end\n" + last_lines;
}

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
                for (json& message : messages_in(output))
                    if (message.is_object() && wanted(message)) return found = std::move(message), true;
                return false;
            },
            answer_time);
        return found;
    }
    json response(int id) {
        return await([&](const json& message) { return message.value("id", json()) == id; });
    }

    // initialize, initialized and the opening of one document, as an editor
    // starts a session, up to the document's first diagnostics.
    ::testing::AssertionResult open_session(const std::filesystem::path& root, const std::string& uri,
                                            const std::string& text) {
        send({{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"},
              {"params", {{"processId", nullptr}, {"rootUri", editor_uri(root)}, {"capabilities", json::object()}}}});
        send({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
        send({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
              {"params", {{"textDocument", {{"uri", uri}, {"languageId", "vorn"}, {"version", 1}, {"text", text}}}}}});
        if (await(diagnostics_of(uri, 1)).is_object()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no diagnostics; the server wrote: " << output();
    }
    // Makes the assignment on a line of long_program() no statement.
    void break_assignment(const std::string& uri, int version, int line) {
        const json range = {{"start", {{"line", line}, {"character", 0}}}, {"end", {{"line", line}, {"character", 22}}}};
        send({{"jsonrpc", "2.0"}, {"method", "textDocument/didChange"},
              {"params", {{"textDocument", {{"uri", uri}, {"version", version}}},
                          {"contentChanges", json::array({{{"range", range}, {"text", "foo bar"}}})}}}});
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
    const json initialized = server.response(1);
    ASSERT_TRUE(initialized.contains("result")) << "the server wrote: " << server.output();
    EXPECT_TRUE(initialized["result"].contains("capabilities"));

    server.send({{"jsonrpc", "2.0"}, {"method", "initialized"}, {"params", json::object()}});
    server.send({{"jsonrpc", "2.0"}, {"method", "textDocument/didOpen"},
                 {"params", {{"textDocument", {{"uri", uri}, {"languageId", "vorn"}, {"version", 1},
                                               {"text", dir.read("prog.hll")}}}}}});
    const json published = server.await([&](const json& message) {
        return message.value("method", "") == "textDocument/publishDiagnostics" && message["params"]["uri"] == uri;
    });
    ASSERT_TRUE(published.is_object()) << "no diagnostics for " << uri << "; the server wrote: " << server.output();
    // One error, on the line that is no statement: the include file was found.
    const json& diagnostics = published["params"]["diagnostics"];
    ASSERT_EQ(diagnostics.size(), 1u) << diagnostics;
    EXPECT_EQ(diagnostics[0]["range"]["start"]["line"], 4) << diagnostics;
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
    const std::string text = long_program("", "");
    dir.write("prog.hll", text);
    const std::string uri = editor_uri(dir.path() / "prog.hll");
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(server.open_session(dir.path(), uri, text));

    // Version v makes one more line wrong: lines 3 to v + 1 (from 0).
    constexpr int last_version = 6;
    for (int version = 2; version <= last_version; ++version) {
        server.break_assignment(uri, version, version + 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const json last = server.await(diagnostics_of(uri, last_version));
    ASSERT_TRUE(last.is_object()) << "the server wrote: " << server.output();
    EXPECT_EQ(last["params"]["diagnostics"].size(), static_cast<size_t>(last_version - 1));
    server.send({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}});
    server.send({{"jsonrpc", "2.0"}, {"method", "exit"}});
    const platform::ChildOutcome outcome = server.finish();
    EXPECT_EQ(outcome.exit_status, 0);

    std::vector<int> versions;
    for (const json& message : messages_in(outcome.standard_output))
        if (message.value("method", "") == "textDocument/publishDiagnostics") versions.push_back(message["params"].value("version", 0));
    EXPECT_EQ(versions, (std::vector<int>{1, last_version}));
}

// While the check of a change is in progress, a hover is answered at once from
// the last check, before the diagnostics of that change; references wait for
// the newest check, so they come after them.
TEST(ServerProcess, AHoverDuringACheckIsAnsweredBeforeItsDiagnostics) {
    TempDir dir;
    const std::string text = long_program("call(home)\n", "home:\nret()\nend\n");
    dir.write("prog.hll", text);
    const std::string uri = editor_uri(dir.path() / "prog.hll");
    ServerProcess server(dir.path());
    ASSERT_TRUE(server.started());
    ASSERT_TRUE(server.open_session(dir.path(), uri, text));

    server.break_assignment(uri, 2, 4);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the check of 200000 lines is under way
    const json on_label = {{"textDocument", {{"uri", uri}}}, {"position", {{"line", 3}, {"character", 6}}}};
    server.send({{"jsonrpc", "2.0"}, {"id", 2}, {"method", "textDocument/hover"}, {"params", on_label}});
    json with_declaration = on_label;
    with_declaration["context"] = {{"includeDeclaration", true}};
    server.send({{"jsonrpc", "2.0"}, {"id", 3}, {"method", "textDocument/references"}, {"params", with_declaration}});
    ASSERT_TRUE(server.response(3).is_object()) << "the server wrote: " << server.output();

    const std::vector<json> messages = messages_in(server.output());
    const auto place = [&](const std::function<bool(const json&)>& wanted) {
        return std::find_if(messages.begin(), messages.end(), wanted) - messages.begin();
    };
    const auto answer = [&](int id) { return place([&](const json& message) { return message.value("id", json()) == id; }); };
    const auto hover = answer(2), published = place(diagnostics_of(uri, 2)), references = answer(3);
    ASSERT_LT(hover, static_cast<std::ptrdiff_t>(messages.size()));
    EXPECT_TRUE(messages[hover]["result"].is_object()) << messages[hover];  // the label, as the last check knows it
    EXPECT_LT(hover, published);
    EXPECT_LT(published, references);
    EXPECT_EQ(messages[references]["result"].size(), 2u) << messages[references];  // the call and the label

    server.send({{"jsonrpc", "2.0"}, {"id", 4}, {"method", "shutdown"}});
    server.send({{"jsonrpc", "2.0"}, {"method", "exit"}});
    EXPECT_EQ(server.finish().exit_status, 0);
}

}  // namespace
}  // namespace vorn::lsp
