// A client for the protocol tests: it writes a whole exchange of framed
// messages, lets the server read it from a string stream, and reads the
// server's messages back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/server.h"
#include "lsp/uri.h"

namespace vorn::lsp::testing {

using nlohmann::json;

// Stands in for the compiler's check. The program and every file its
// `#include "NAME"` lines name (from the working directory, through the overlay,
// else from the disk) are its files; each word "bad" in them is error 5
// "Syntax error" over the word, with a note suggesting "good" in its place.
// Records what it was asked.
struct FakeCheck {
    struct Call {
        std::string command_line;
        platform::Environment environment;
        SourceOverlay overlay;
    };
    std::shared_ptr<std::vector<Call>> calls = std::make_shared<std::vector<Call>>();
    // Also report "Missing PLC program" on a program without "plc_program:", as a
    // message about the whole program.
    bool whole_program_message = false;

    CheckResult operator()(std::string_view command_line, const platform::Environment& environment,
                           const SourceOverlay& overlay) const;
};

// The message page the tests' servers link diagnostics to.
inline const std::string test_message_page = "file:///doc/messages.md";

class Session {
public:
    explicit Session(Analyser analyser = FakeCheck{}, platform::VariableLookup environment = {});

    // initialize and initialized, with the client's capabilities and options.
    Session& initialize(json capabilities = json::object(), json options = json::object());
    Session& request(const std::string& method, json params = json::object());
    Session& notify(const std::string& method, json params = json::object());
    Session& raw(const std::string& bytes);  // bytes as they are, framing included
    Session& open(const std::filesystem::path& path, const std::string& text, int version = 1);
    Session& change(const std::filesystem::path& path, const std::string& text, int version);

    // Runs the server over everything written so far.
    void run();

    int status = -1;
    std::vector<json> messages;

    json response(int id) const;  // the whole response message
    // The diagnostics published for a file, in the order they came.
    std::vector<json> published(const std::filesystem::path& path) const;
    std::vector<json> published_at(const std::string& uri) const;
    int last_id() const { return next_id_ - 1; }

private:
    ServerOptions options_;
    std::string input_;
    int next_id_ = 1;
};

std::string frame(const std::string& body);
json position(int line, int character);
json range(int line, int start, int end);
json text_position(const std::filesystem::path& path, int line, int character);

}  // namespace vorn::lsp::testing
