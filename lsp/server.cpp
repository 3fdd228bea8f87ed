// The only file of the server that speaks JSON: it reads the protocol's
// messages, hands plain values to the workspace and the answers, and writes
// their answers back.
#include "server.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "answers.h"
#include "framing.h"
#include "long_strings.h"
#include "uri.h"

namespace vorn::lsp {

namespace {

using nlohmann::json;

// Error codes of JSON-RPC and of the protocol.
enum ErrorCode {
    parse_error = -32700,
    invalid_request = -32600,
    method_not_found = -32601,
    invalid_params = -32602,
    internal_error = -32603,
    server_not_initialized = -32002,
};

// A request's parameters that do not fit the protocol: answered with invalid_params.
struct BadParams : std::runtime_error {
    using std::runtime_error::runtime_error;
};

json to_json(const Position& position) { return {{"line", position.line}, {"character", position.character}}; }
json to_json(const Range& range) { return {{"start", to_json(range.start)}, {"end", to_json(range.end)}}; }
json to_json(const Location& location) { return {{"uri", location.uri}, {"range", to_json(location.range)}}; }

json to_json(const FileDiagnostic& diagnostic) {
    json converted = {{"range", to_json(diagnostic.range)},
                      {"severity", static_cast<int>(diagnostic.severity)},
                      {"source", "vornc"},
                      {"message", diagnostic.message}};
    if (diagnostic.code != 0) converted["code"] = diagnostic.code;
    if (!diagnostic.related.empty()) {
        json related = json::array();
        for (const RelatedInformation& note : diagnostic.related)
            related.push_back({{"location", to_json(note.location)}, {"message", note.message}});
        converted["relatedInformation"] = std::move(related);
    }
    return converted;
}

json markdown(const std::string& text) { return {{"kind", "markdown"}, {"value", text}}; }

json location_list(const std::vector<Location>& locations) {
    json list = json::array();
    for (const Location& location : locations) list.push_back(to_json(location));
    return list;
}

Position position_of(const json& params) {
    const json& position = params.at("position");
    return {position.at("line").get<int32_t>(), position.at("character").get<int32_t>()};
}

Range range_of(const json& range) {
    return {{range.at("start").at("line").get<int32_t>(), range.at("start").at("character").get<int32_t>()},
            {range.at("end").at("line").get<int32_t>(), range.at("end").at("character").get<int32_t>()}};
}

// The value at a pointer into a message, or the fallback when it is missing or
// of another type: clients leave out what they do not support.
template <typename T>
T member(const json& message, const char* pointer, T fallback) {
    const json::json_pointer where(pointer);
    if (!message.contains(where)) return fallback;
    const json& value = message.at(where);
    if constexpr (std::is_same_v<T, bool>) return value.is_boolean() ? value.get<bool>() : fallback;
    else return value.is_array() || value.is_object() ? value : fallback;
}

// An option given as a number or as text, as text.
std::optional<std::string> option_text(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    return std::nullopt;
}

class Server {
public:
    Server(std::ostream& out, const ServerOptions& options)
        : out_(out), options_(options), workspace_(options.analyser, settings_from({})) {}

    bool exited() const { return exited_; }
    int exit_status() const { return exited_ && shut_down_ ? 0 : 1; }

    void handle(const std::string& body);
    void check_and_publish();

private:
    using RequestHandler = json (Server::*)(const json& params);
    using NotificationHandler = void (Server::*)(const json& params);

    void send(const json& message) { write_frame(out_, message.dump(-1, ' ', false, json::error_handler_t::replace)); }
    void respond(const json& id, json result) { send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}}); }
    void respond_error(const json& id, int code, const std::string& message) {
        send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
    }
    void dispatch(const json& message);

    AnalysisSettings settings_from(const json& options) const;
    DocumentView view_for(const json& params);

    json initialize(const json& params);
    json shutdown(const json&) { shut_down_ = true; return nullptr; }
    json hover(const json& params);
    json definition(const json& params);
    json document_symbol(const json& params);
    json completion(const json& params);
    json references(const json& params);
    json signature_help(const json& params);
    json code_action(const json& params);

    void initialized(const json&) {}
    void exit(const json&) { exited_ = true; }
    void did_open(const json& params);
    void did_change(const json& params);
    void did_save(const json& params);
    void did_close(const json& params);
    void did_change_watched_files(const json& params);
    void did_change_configuration(const json& params);

    static const std::map<std::string, RequestHandler>& requests();
    static const std::map<std::string, NotificationHandler>& notifications();

    std::ostream& out_;
    const ServerOptions& options_;
    Workspace workspace_;
    bool initialized_ = false;
    bool shut_down_ = false;
    bool exited_ = false;
    bool markdown_hover_ = false;
    bool hierarchical_symbols_ = false;
};

const std::map<std::string, Server::RequestHandler>& Server::requests() {
    static const std::map<std::string, RequestHandler> table{
        {"initialize", &Server::initialize},
        {"shutdown", &Server::shutdown},
        {"textDocument/hover", &Server::hover},
        {"textDocument/definition", &Server::definition},
        {"textDocument/documentSymbol", &Server::document_symbol},
        {"textDocument/completion", &Server::completion},
        {"textDocument/references", &Server::references},
        {"textDocument/signatureHelp", &Server::signature_help},
        {"textDocument/codeAction", &Server::code_action},
    };
    return table;
}

const std::map<std::string, Server::NotificationHandler>& Server::notifications() {
    static const std::map<std::string, NotificationHandler> table{
        {"initialized", &Server::initialized},
        {"exit", &Server::exit},
        {"textDocument/didOpen", &Server::did_open},
        {"textDocument/didChange", &Server::did_change},
        {"textDocument/didSave", &Server::did_save},
        {"textDocument/didClose", &Server::did_close},
        {"workspace/didChangeWatchedFiles", &Server::did_change_watched_files},
        {"workspace/didChangeConfiguration", &Server::did_change_configuration},
    };
    return table;
}

// Puts each taken text back where its placeholder stands; false unless each
// placeholder stands there exactly once (the message may hold one of its own).
bool put_back(json& message, std::vector<std::string>& texts) {
    std::vector<json*> places(texts.size(), nullptr);
    std::vector<json*> pending{&message};  // walked without recursion: a message may nest deeply
    while (!pending.empty()) {
        json* value = pending.back();
        pending.pop_back();
        if (value->is_structured()) {
            for (json& element : *value) pending.push_back(&element);
            continue;
        }
        if (!value->is_string()) continue;
        if (const auto index = placeholder_index(value->get_ref<const std::string&>(), texts.size())) {
            if (places[*index]) return false;
            places[*index] = value;
        }
    }
    if (std::find(places.begin(), places.end(), nullptr) != places.end()) return false;
    for (std::size_t i = 0; i < texts.size(); ++i) *places[i] = std::move(texts[i]);
    return true;
}

// The message parsed; the long texts of a change are read apart (see long_strings.h).
json parse_message(const std::string& body) {
    if (std::optional<TakenStrings> taken = take_long_strings(body)) {
        json message = json::parse(taken->body, nullptr, false);
        if (!message.is_discarded() && put_back(message, taken->texts)) return message;
    }
    return json::parse(body, nullptr, false);
}

void Server::handle(const std::string& body) {
    const json message = parse_message(body);
    if (message.is_discarded()) return respond_error(nullptr, parse_error, "the message is not JSON");
    if (!message.is_object() || (message.contains("method") && !message["method"].is_string()))
        return respond_error(message.is_object() ? message.value("id", json()) : json(), invalid_request,
                             "not a JSON-RPC request or notification");
    if (!message.contains("method")) return;  // a response: the server sends no requests
    dispatch(message);
}

void Server::dispatch(const json& message) {
    const std::string method = message["method"].get<std::string>();
    const bool is_request = message.contains("id");
    const json id = is_request ? message["id"] : json();
    const json no_params = json::object();
    const json& params = message.contains("params") ? message["params"] : no_params;  // not copied: it may hold a whole document

    if (!initialized_ && method != "initialize") {
        if (is_request) respond_error(id, server_not_initialized, "the server is not initialized");
        else if (method == "exit") exited_ = true;
        return;
    }
    if (shut_down_ && method != "exit") {
        if (is_request) respond_error(id, invalid_request, "the server is shutting down");
        return;
    }
    try {
        if (is_request) {
            const auto handler = requests().find(method);
            if (handler == requests().end()) return respond_error(id, method_not_found, "unknown method " + method);
            respond(id, (this->*handler->second)(params));
        } else if (const auto handler = notifications().find(method); handler != notifications().end()) {
            (this->*handler->second)(params);
        }
    } catch (const json::exception& error) {
        if (is_request) respond_error(id, invalid_params, error.what());
    } catch (const BadParams& error) {
        if (is_request) respond_error(id, invalid_params, error.what());
    } catch (const std::exception& error) {
        if (is_request) respond_error(id, internal_error, error.what());
    }
}

void Server::check_and_publish() {
    if (!initialized_ || shut_down_ || !workspace_.has_pending_checks()) return;
    for (const PublishedDiagnostics& published : workspace_.check_pending()) {
        json diagnostics = json::array();
        for (const FileDiagnostic& diagnostic : published.diagnostics) diagnostics.push_back(to_json(diagnostic));
        json params = {{"uri", published.uri}, {"diagnostics", std::move(diagnostics)}};
        if (published.version) params["version"] = *published.version;
        send({{"jsonrpc", "2.0"}, {"method", "textDocument/publishDiagnostics"}, {"params", std::move(params)}});
    }
}

// TURBO mode as true (every program) or a list of program names; the ZR6_*
// settings as an object, each falling back to the server's environment.
AnalysisSettings Server::settings_from(const json& options) const {
    AnalysisSettings settings;
    if (options.is_object()) {
        const json turbo = options.value("turbo", json());
        settings.turbo_everywhere = turbo.is_boolean() && turbo.get<bool>();
        if (turbo.is_array())
            for (const json& name : turbo)
                if (name.is_string()) settings.turbo_programs.push_back(name.get<std::string>());
    }
    const json given = options.is_object() ? options.value("settings", json::object()) : json::object();
    settings.controller = platform::read_settings([&](const std::string& name) -> std::optional<std::string> {
        if (given.is_object() && given.contains(name))
            if (auto text = option_text(given[name])) return text;
        return options_.environment ? options_.environment(name) : std::nullopt;
    }, nullptr).settings;  // no registry: the client's options and the server's environment only
    return settings;
}

json Server::initialize(const json& params) {
    if (initialized_) throw BadParams("initialize was sent twice");
    initialized_ = true;
    const json formats = member(params, "/capabilities/textDocument/hover/contentFormat", json::array());
    markdown_hover_ = formats.is_array() && std::find(formats.begin(), formats.end(), "markdown") != formats.end();
    hierarchical_symbols_ =
        member(params, "/capabilities/textDocument/documentSymbol/hierarchicalDocumentSymbolSupport", false);
    workspace_.set_settings(settings_from(member(params, "/initializationOptions", json::object())));

    const json triggers = json::array({"(", ","});
    return {{"capabilities",
             {{"positionEncoding", "utf-16"},
              {"textDocumentSync", {{"openClose", true}, {"change", 1}, {"save", {{"includeText", false}}}}},
              {"hoverProvider", true},
              {"definitionProvider", true},
              {"documentSymbolProvider", true},
              {"referencesProvider", true},
              {"completionProvider", {{"triggerCharacters", triggers}}},
              {"signatureHelpProvider", {{"triggerCharacters", triggers}}},
              {"codeActionProvider", {{"codeActionKinds", json::array({"quickfix"})}}}}},
            {"serverInfo", {{"name", "vornc-lsp"}, {"version", "5.0"}}}};
}

void Server::did_open(const json& params) {
    const json& document = params.at("textDocument");
    const std::string uri = document.at("uri").get<std::string>();
    const auto path = path_from_uri(uri);
    if (!path) return;  // only files on disk have a folder to compile in
    workspace_.open(uri, *path, document.value("version", 0), document.at("text").get<std::string>());
}

void Server::did_change(const json& params) {
    const json& changes = params.at("contentChanges");
    if (!changes.is_array() || changes.empty()) return;
    // Full synchronisation: the last change holds the whole text.
    workspace_.change(params.at("textDocument").at("uri").get<std::string>(),
                      params.at("textDocument").value("version", 0), changes.back().at("text").get<std::string>());
}

void Server::did_save(const json& params) {
    if (const auto path = path_from_uri(params.at("textDocument").at("uri").get<std::string>()))
        workspace_.file_changed(*path);
}

void Server::did_close(const json& params) {
    workspace_.close(params.at("textDocument").at("uri").get<std::string>());
}

void Server::did_change_watched_files(const json& params) {
    for (const json& change : params.at("changes"))
        if (const auto path = path_from_uri(change.at("uri").get<std::string>())) workspace_.file_changed(*path);
}

void Server::did_change_configuration(const json& params) {
    const json settings = params.value("settings", json::object());
    if (settings.is_object() && settings.contains("vorn")) workspace_.set_settings(settings_from(settings["vorn"]));
}

// The document a request is about, with its program checked to its newest text.
DocumentView Server::view_for(const json& params) {
    check_and_publish();
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    auto view = workspace_.view(uri);
    if (!view) throw BadParams("the document is not open: " + uri);
    return *view;
}

json Server::hover(const json& params) {
    const auto text = lsp::hover(view_for(params), position_of(params), markdown_hover_);
    if (!text) return nullptr;
    return {{"contents", {{"kind", markdown_hover_ ? "markdown" : "plaintext"}, {"value", text->text}}},
            {"range", to_json(text->range)}};
}

json Server::definition(const json& params) {
    return location_list(lsp::definition(view_for(params), position_of(params)));
}

json Server::document_symbol(const json& params) {
    const DocumentView view = view_for(params);
    json symbols = json::array();
    for (const DocumentSymbol& symbol : lsp::document_symbols(view)) {
        if (hierarchical_symbols_)
            symbols.push_back({{"name", symbol.name},
                               {"detail", symbol.detail},
                               {"kind", static_cast<int>(symbol.kind)},
                               {"range", to_json(symbol.range)},
                               {"selectionRange", to_json(symbol.selection_range)}});
        else
            symbols.push_back({{"name", symbol.name},
                               {"kind", static_cast<int>(symbol.kind)},
                               {"location", to_json(Location{view.document.uri, symbol.range})}});
    }
    return symbols;
}

json Server::completion(const json& params) {
    json items = json::array();
    for (const CompletionItem& item : lsp::completion(view_for(params), position_of(params))) {
        json converted = {{"label", item.label}, {"kind", static_cast<int>(item.kind)}, {"detail", item.detail}};
        if (!item.documentation.empty()) converted["documentation"] = markdown(item.documentation);
        items.push_back(std::move(converted));
    }
    return {{"isIncomplete", false}, {"items", std::move(items)}};
}

json Server::references(const json& params) {
    const bool declaration = member(params, "/context/includeDeclaration", false);
    return location_list(lsp::references(view_for(params), position_of(params), declaration));
}

json Server::signature_help(const json& params) {
    const auto help = lsp::signature_help(view_for(params), position_of(params));
    if (!help) return nullptr;
    json parameters = json::array();
    for (const ParameterInformation& parameter : help->parameters)
        parameters.push_back({{"label", {parameter.begin, parameter.end}}, {"documentation", markdown(parameter.documentation)}});
    return {{"signatures",
             json::array({{{"label", help->label},
                           {"documentation", help->documentation},
                           {"parameters", std::move(parameters)}}})},
            {"activeSignature", 0},
            {"activeParameter", help->active_parameter}};
}

json Server::code_action(const json& params) {
    json actions = json::array();
    for (const CodeAction& action : lsp::code_actions(view_for(params), range_of(params.at("range")))) {
        json edit = {{"range", to_json(action.edit.range)}, {"newText", action.edit.new_text}};
        actions.push_back({{"title", action.title},
                           {"kind", "quickfix"},
                           {"isPreferred", true},
                           {"diagnostics", json::array({to_json(action.diagnostic)})},
                           {"edit", {{"changes", {{action.uri, json::array({std::move(edit)})}}}}}});
    }
    return actions;
}

}  // namespace

ServerOptions process_server_options() {
    return {vorn::check, [](const std::string& name) -> std::optional<std::string> {
                if (const char* value = std::getenv(name.c_str())) return std::string(value);
                return std::nullopt;
            }};
}

int serve(std::istream& in, std::ostream& out, const ServerOptions& options) {
    Server server(out, options);
    while (!server.exited()) {
        const Frame frame = read_frame(in);
        if (frame.status == FrameStatus::end_of_input) break;
        if (frame.status == FrameStatus::malformed) continue;
        server.handle(frame.body);
        // Check once the client has nothing more queued: a burst of changes costs one check.
        if (!server.exited() && in.rdbuf()->in_avail() <= 0) server.check_and_publish();
    }
    return server.exit_status();
}

}  // namespace vorn::lsp
