/*
 * Plays a whole client conversation against the server in one go, with a small fake check in place
 * of the real one. The calls that write messages only append framed bytes to input_, so the server
 * sees nothing until run() hands it everything at once. After that, the lookups search messages,
 * which holds the server's output in the order it was written.
 */
#include "session.h"

#include <fstream>
#include <sstream>

#include "lsp/framing.h"

namespace vorn::lsp::testing {

namespace {

// Text in the overlay wins over the disk, even when it is empty. A path that cannot be opened
// reads as empty text, so a missing include file is still listed among the files but adds no
// symbols or diagnostics.
std::string read_through(const SourceOverlay& overlay, const std::filesystem::path& path) {
    if (const auto found = overlay.find(path); found != overlay.end()) return found->second;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

CheckResult FakeCheck::operator()(std::string_view command_line, const platform::Environment& environment,
                                  const SourceOverlay& overlay) const {
    // Copies of a FakeCheck share this list through the pointer, so a test that keeps one copy
    // sees the calls made to the copy inside a Session.
    calls->push_back({std::string(command_line), environment, overlay});
    const std::string name(command_line.substr(0, command_line.find(' ')));
    CheckResult result;
    result.files.push_back({name, environment.working_directory / name});
    // The list grows while it is walked: each include line appends a file that a later turn reads.
    // An index stays valid when push_back moves the elements.
    for (size_t file = 0; file < result.files.size(); ++file) {
        std::istringstream lines(read_through(overlay, result.files[file].path));
        int32_t number = 0;
        for (std::string line; std::getline(lines, line);) {
            ++number;
            if (line.starts_with("#include \"")) {
                // The prefix is 10 bytes long, so the name starts at column 10. For #include
                // "a.inc" the closing quote is at 15, which gives a length of 5.
                const std::string included = line.substr(10, line.find('"', 10) - 10);
                // The size taken here is the index the included file is about to get, so the
                // symbol must be added before the file is.
                result.symbols.push_back({vorn::SymbolKind::include, included,
                                          {int32_t(file), number, 10, int32_t(10 + included.size())},
                                          {int32_t(file), number, 0, int32_t(line.size())}, "",
                                          int32_t(result.files.size())});
                result.files.push_back({included, environment.working_directory / included});
            }
            // Lines count from 1 and columns from 0, with the end exclusive: "x = bad" gives
            // columns 4 to 7.
            for (size_t at = line.find("bad"); at != std::string::npos; at = line.find("bad", at + 3)) {
                const SourceLocation place{int32_t(file), number, int32_t(at), int32_t(at + 3)};
                result.diagnostics.push_back(
                    {Severity::error, Message::INVALID_NUMBER, "Syntax error", place, {{"did you mean 'good'?", place, "good"}}});
                ++result.errors;
            }
        }
    }
    if (whole_program_message && read_through(overlay, result.files[0].path).find("plc_program:") == std::string::npos)
        result.diagnostics.push_back({Severity::error, Message::INVALID_LABEL, "Missing PLC program", {0, 0, 0, 0}, {}});
    return result;
}

Session::Session(Analyser analyser, platform::VariableLookup environment)
    : options_{std::move(analyser), std::move(environment), {}, test_message_page} {}

Session& Session::initialize(json capabilities, json options) {
    // Takes an id like any other request, so called first it uses 1 and the test's own requests
    // start at 2.
    request("initialize", {{"processId", nullptr}, {"capabilities", capabilities}, {"initializationOptions", options}});
    return notify("initialized");
}

Session& Session::request(const std::string& method, json params) {
    return raw(frame(json{{"jsonrpc", "2.0"}, {"id", next_id_++}, {"method", method}, {"params", params}}.dump()));
}

Session& Session::notify(const std::string& method, json params) {
    return raw(frame(json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump()));
}

Session& Session::raw(const std::string& bytes) {
    input_ += bytes;
    return *this;
}

Session& Session::open(const std::filesystem::path& path, const std::string& text, int version) {
    return notify("textDocument/didOpen",
                  {{"textDocument", {{"uri", uri_from_path(path)}, {"languageId", "vorn"}, {"version", version}, {"text", text}}}});
}

Session& Session::change(const std::filesystem::path& path, const std::string& text, int version) {
    // A change without a range replaces the whole document, so the text is the full new content
    // and not an edit.
    return notify("textDocument/didChange", {{"textDocument", {{"uri", uri_from_path(path)}, {"version", version}}},
                                             {"contentChanges", json::array({{{"text", text}}})}});
}

// The input is kept and messages is only appended to, so a second run would replay the exchange
// and add its answers after the first ones.
void Session::run() {
    std::istringstream in(input_);
    std::ostringstream out;
    status = serve(in, out, options_);
    std::istringstream written(out.str());
    for (Frame frame = read_frame(written); frame.status == FrameStatus::message; frame = read_frame(written))
        messages.push_back(json::parse(frame.body));
}

json Session::response(int id) const {
    // Gives a null value when no message has the id; contains("result") is then simply false.
    for (const json& message : messages)
        if (message.contains("id") && message["id"] == id) return message;
    return nullptr;
}

std::vector<json> Session::published(const std::filesystem::path& path) const {
    return published_at(uri_from_path(path));
}

// One entry for each publication, so an empty list inside the result means the diagnostics were
// cleared, while an empty result means nothing was published.
std::vector<json> Session::published_at(const std::string& uri) const {
    std::vector<json> lists;
    for (const json& message : messages)
        if (message.value("method", "") == "textDocument/publishDiagnostics" && message["params"]["uri"] == uri)
            lists.push_back(message["params"]["diagnostics"]);
    return lists;
}

std::string frame(const std::string& body) {
    // The length counts the bytes of the body alone, not its characters or the header.
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

json position(int line, int character) { return {{"line", line}, {"character", character}}; }
json range(int line, int start, int end) { return {{"start", position(line, start)}, {"end", position(line, end)}}; }

json text_position(const std::filesystem::path& path, int line, int character) {
    return {{"textDocument", {{"uri", uri_from_path(path)}}}, {"position", position(line, character)}};
}

}  // namespace vorn::lsp::testing
