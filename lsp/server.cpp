// The only file of the server that speaks JSON: it reads the protocol's
// messages, hands plain values to the workspace and the answers, and writes
// their answers back.
#include "server.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "answers.h"
#include "folding.h"
#include "formatting.h"
#include "framing.h"
#include "inlay_hints.h"
#include "long_strings.h"
#include "output/message_explanations.h"
#include "platform/path_names.h"
#include "platform/process.h"
#include "quick_fixes.h"
#include "rename.h"
#include "semantic_tokens.h"
#include "uri.h"
#include "workspace_symbols.h"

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
    request_failed = -32803,
};

// A request's parameters that do not fit the protocol: answered with invalid_params.
struct BadParams : std::runtime_error {
    using std::runtime_error::runtime_error;
};

json to_json(const Position& position) { return {{"line", position.line}, {"character", position.character}}; }
json to_json(const Range& range) { return {{"start", to_json(range.start)}, {"end", to_json(range.end)}}; }
json to_json(const Location& location) { return {{"uri", location.uri}, {"range", to_json(location.range)}}; }

// A diagnostic, its code linked to the code's section of the message page.
json to_json(const FileDiagnostic& diagnostic, const std::string& message_page) {
    json converted = {{"range", to_json(diagnostic.range)},
                      {"severity", static_cast<int>(diagnostic.severity)},
                      {"source", "vornc"},
                      {"message", diagnostic.message}};
    if (diagnostic.code != 0) {
        converted["code"] = diagnostic.code;
        if (!message_page.empty())
            converted["codeDescription"] = {
                {"href", message_page + "#" + message_anchor(static_cast<Message>(diagnostic.code))}};
    }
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

// A position's line or character: the protocol's uinteger, 0 to 2^31 - 1. A
// fraction, a negative number or a larger one is refused, never cut to fit.
int32_t position_number(const json& position, const char* name) {
    const json& value = position.at(name);
    if (!value.is_number_integer() || value.get<int64_t>() < 0 || value.get<int64_t>() > std::numeric_limits<int32_t>::max())
        throw BadParams(std::string("a position's ") + name + " must be an integer from 0 to 2147483647");
    return static_cast<int32_t>(value.get<int64_t>());
}

Position to_position(const json& position) {
    return {position_number(position, "line"), position_number(position, "character")};
}

Position position_of(const json& params) { return to_position(params.at("position")); }

Range range_of(const json& range) { return {to_position(range.at("start")), to_position(range.at("end"))}; }

// The value at a pointer into a message, or the fallback when it is missing or
// of another type: clients leave out what they do not support.
template <typename T>
T member(const json& message, const char* pointer, T fallback) {
    const json::json_pointer where(pointer);
    if (!message.contains(where)) return fallback;
    const json& value = message.at(where);
    // For T = json only an array or an object counts, so a null or a bare number sent by the
    // client ends in the fallback too.
    if constexpr (std::is_same_v<T, bool>) return value.is_boolean() ? value.get<bool>() : fallback;
    else return value.is_array() || value.is_object() ? value : fallback;
}

// The folders of a list of workspace folders ({"uri": ..., "name": ...}) that name one on disk.
std::vector<std::filesystem::path> folder_paths(const json& folders) {
    std::vector<std::filesystem::path> paths;
    if (!folders.is_array()) return paths;
    for (const json& folder : folders)
        if (folder.is_object() && folder.contains("uri") && folder["uri"].is_string())
            if (auto path = path_from_uri(folder["uri"].get<std::string>())) paths.push_back(path->lexically_normal());
    return paths;
}

// An option given as a number or as text, as text.
std::optional<std::string> option_text(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    // 7 becomes "7". A boolean or a fraction gives nothing, and settings_from then asks the
    // environment.
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    return std::nullopt;
}

class Server {
public:
    Server(std::ostream& out, const ServerOptions& options)
        : out_(out), options_(options), workspace_(options.analyser, settings_from({})) {}

    bool exited() const { return exited_; }
    // 0 needs both steps, a shutdown request and then exit. An exit without shutdown, or input
    // that ends before exit, gives 1.
    int exit_status() const { return exited_ && shut_down_ ? 0 : 1; }

    // A message as parse_message() read it.
    void handle(const json& message);
    // Checks what waits and publishes the diagnostics; given a cancellation, a
    // check that a newer message outdates stops and publishes nothing.
    void check_and_publish(CheckCancellation* cancellation = nullptr);

private:
    using RequestHandler = json (Server::*)(const json& params);
    using NotificationHandler = void (Server::*)(const json& params);

    // Texts may carry bytes that are not valid UTF-8. With the replace handler dump puts U+FFFD in
    // their place; by default it would throw and the message would be lost.
    void send(const json& message) { write_frame(out_, message.dump(-1, ' ', false, json::error_handler_t::replace)); }
    void respond(const json& id, json result) { send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}}); }
    void respond_error(const json& id, int code, const std::string& message) {
        send({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
    }
    void dispatch(const json& message);

    AnalysisSettings settings_from(const json& options) const;
    // The document a request is about, with its program checked to its newest text.
    DocumentView view_for(const json& params);
    // The same from the last check, without waiting for a pending one (a
    // program never checked is checked first).
    DocumentView last_view_for(const json& params);

    json initialize(const json& params);
    json shutdown(const json&) { shut_down_ = true; return nullptr; }
    json hover(const json& params);
    json definition(const json& params);
    json document_symbol(const json& params);
    json completion(const json& params);
    json references(const json& params);
    json signature_help(const json& params);
    json code_action(const json& params);
    json prepare_rename(const json& params);
    json rename(const json& params);
    json document_highlight(const json& params);
    json document_link(const json& params);
    json folding_range(const json& params);
    json formatting(const json& params);
    json range_formatting(const json& params);
    json workspace_symbol(const json& params);
    json inlay_hint(const json& params);
    json semantic_tokens(const json& params);
    json semantic_tokens_in_range(const json& params);

    void initialized(const json&) {}
    void exit(const json&) { exited_ = true; }
    void did_open(const json& params);
    void did_change(const json& params);
    void did_save(const json& params);
    void did_close(const json& params);
    void did_change_watched_files(const json& params);
    void did_change_workspace_folders(const json& params);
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
    bool snippets_ = false;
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
        {"textDocument/prepareRename", &Server::prepare_rename},
        {"textDocument/rename", &Server::rename},
        {"textDocument/documentHighlight", &Server::document_highlight},
        {"textDocument/documentLink", &Server::document_link},
        {"textDocument/foldingRange", &Server::folding_range},
        {"textDocument/formatting", &Server::formatting},
        {"textDocument/rangeFormatting", &Server::range_formatting},
        {"workspace/symbol", &Server::workspace_symbol},
        {"textDocument/inlayHint", &Server::inlay_hint},
        {"textDocument/semanticTokens/full", &Server::semantic_tokens},
        {"textDocument/semanticTokens/range", &Server::semantic_tokens_in_range},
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
        {"workspace/didChangeWorkspaceFolders", &Server::did_change_workspace_folders},
        {"workspace/didChangeConfiguration", &Server::did_change_configuration},
    };
    return table;
}

// Puts each taken text back where its placeholder stands; false unless each
// placeholder stands there exactly once (the message may hold one of its own).
bool put_back(json& message, std::vector<std::string>& texts) {
    // One slot per text, null until its placeholder is found. The pointers stay valid because the
    // message is not altered until the walk is over.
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
    // A slot can stay empty although the placeholder was written: a long string used as an
    // object's key is not visited, as the walk sees values only, and of two members with the same
    // key the parser keeps one. Texts are moved only after this test, so a failure leaves the
    // message without half of them.
    if (std::find(places.begin(), places.end(), nullptr) != places.end()) return false;
    for (std::size_t i = 0; i < texts.size(); ++i) *places[i] = std::move(texts[i]);
    return true;
}

// The message parsed; the long texts of a change are read apart (see long_strings.h).
json parse_message(const std::string& body) {
    if (std::optional<TakenStrings> taken = take_long_strings(body)) {
        // Parsing without exceptions gives a discarded value on bad input. If the shortened
        // message does not parse or its texts cannot be put back, the original body is parsed
        // whole, so the short way changes the cost and not the outcome.
        json message = json::parse(taken->body, nullptr, false);
        if (!message.is_discarded() && put_back(message, taken->texts)) return message;
    }
    return json::parse(body, nullptr, false);
}

// An id as JSON-RPC 2.0 allows it: a string, a number without a fraction, or null.
bool is_valid_id(const json& id) { return id.is_string() || id.is_number_integer() || id.is_null(); }

// What makes a message no JSON-RPC 2.0 request, notification or response; empty when nothing does.
std::string request_fault(const json& message) {
    if (!message.is_object()) return "a message must be a JSON object";
    const auto version = message.find("jsonrpc");
    if (version == message.end() || *version != "2.0") return "\"jsonrpc\" must be \"2.0\"";
    if (const auto id = message.find("id"); id != message.end() && !is_valid_id(*id))
        return "an id must be a string, an integer or null";
    const auto method = message.find("method");
    if (method == message.end()) {
        if (!message.contains("id") || message.contains("result") == message.contains("error"))
            return "a message without a method must be a response: an id and either a result or an error";
        return {};
    }
    if (!method->is_string()) return "a method must be a string";
    // A null stands for no parameters, as clients send for requests that take none (shutdown).
    if (const auto params = message.find("params"); params != message.end() && !params->is_structured() && !params->is_null())
        return "params must be an object or an array";
    return {};
}

void Server::handle(const json& message) {
    if (message.is_discarded()) return respond_error(nullptr, parse_error, "the message is not JSON");
    if (const std::string fault = request_fault(message); !fault.empty()) {
        // The id is answered when it is one; else, as JSON-RPC says, null.
        const json id = message.is_object() ? message.value("id", json()) : json();
        return respond_error(is_valid_id(id) ? id : json(), invalid_request, fault);
    }
    if (!message.contains("method")) return;  // a response: the server sends no requests
    dispatch(message);
}

void Server::dispatch(const json& message) {
    const std::string method = message["method"].get<std::string>();
    const bool is_request = message.contains("id");
    const json id = is_request ? message["id"] : json();
    const json no_params = json::object();
    const auto given = message.find("params");
    const json& params = given != message.end() && !given->is_null() ? *given : no_params;  // not copied: it may hold a whole document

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
    } catch (const RenameRefused& error) {
        if (is_request) respond_error(id, request_failed, error.what());
    } catch (const FormattingRefused& error) {
        if (is_request) respond_error(id, request_failed, error.what());
    } catch (const std::exception& error) {
        if (is_request) respond_error(id, internal_error, error.what());
    }
}

void Server::check_and_publish(CheckCancellation* cancellation) {
    if (!initialized_ || shut_down_ || !workspace_.has_pending_checks()) return;
    for (const PublishedDiagnostics& published : workspace_.check_pending(cancellation)) {
        json diagnostics = json::array();
        for (const FileDiagnostic& diagnostic : published.diagnostics) diagnostics.push_back(to_json(diagnostic, options_.message_page));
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
    }, options_.registry).settings;  // as vornc reads them, the client's options first
    return settings;
}

json Server::initialize(const json& params) {
    if (initialized_) throw BadParams("initialize was sent twice");
    initialized_ = true;
    const json formats = member(params, "/capabilities/textDocument/hover/contentFormat", json::array());
    markdown_hover_ = formats.is_array() && std::find(formats.begin(), formats.end(), "markdown") != formats.end();
    hierarchical_symbols_ =
        member(params, "/capabilities/textDocument/documentSymbol/hierarchicalDocumentSymbolSupport", false);
    snippets_ = member(params, "/capabilities/textDocument/completion/completionItem/snippetSupport", false);
    workspace_.set_settings(settings_from(member(params, "/initializationOptions", json::object())));
    const json folders = member(params, "/workspaceFolders", json());
    if (folders.is_array()) {
        workspace_.set_workspace_folders(folder_paths(folders));
    } else if (const json root = params.is_object() ? params.value("rootUri", json()) : json(); root.is_string()) {
        if (const auto path = path_from_uri(root.get<std::string>()))
            workspace_.set_workspace_folders({path->lexically_normal()});
    }

    const json triggers = json::array({"(", ","});
    return {{"capabilities",
             {{"positionEncoding", "utf-16"},
              {"textDocumentSync", {{"openClose", true}, {"change", 2}, {"save", {{"includeText", false}}}}},
              {"hoverProvider", true},
              {"definitionProvider", true},
              {"documentSymbolProvider", true},
              {"referencesProvider", true},
              {"completionProvider", {{"triggerCharacters", triggers}}},
              {"signatureHelpProvider", {{"triggerCharacters", triggers}}},
              {"codeActionProvider", {{"codeActionKinds", json::array({"quickfix"})}}},
              {"renameProvider", {{"prepareProvider", true}}},
              {"documentHighlightProvider", true},
              {"documentLinkProvider", {{"resolveProvider", false}}},
              {"foldingRangeProvider", true},
              {"documentFormattingProvider", true},
              {"documentRangeFormattingProvider", true},
              {"workspaceSymbolProvider", true},
              {"inlayHintProvider", true},
              {"semanticTokensProvider",
               {{"legend", {{"tokenTypes", semantic_token_types()}, {"tokenModifiers", semantic_token_modifiers()}}},
                {"full", true},
                {"range", true}}},
              {"workspace", {{"workspaceFolders", {{"supported", true}, {"changeNotifications", true}}}}}}},
            {"serverInfo", {{"name", "vornc-lsp"}, {"version", "5.0"}}}};
}

void Server::did_open(const json& params) {
    const json& document = params.at("textDocument");
    const std::string uri = document.at("uri").get<std::string>();
    const auto path = path_from_uri(uri);
    if (!path) return;  // only files on disk have a folder to compile in
    // The arguments are evaluated before the call, so a message without a text throws before the
    // workspace is touched. A missing version counts as 0.
    workspace_.open(uri, *path, document.value("version", 0), document.at("text").get<std::string>());
}

void Server::did_change(const json& params) {
    const json& changes = params.at("contentChanges");
    if (!changes.is_array() || changes.empty()) return;
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    const OpenDocument* document = workspace_.document(uri);
    if (!document) return;
    // Each change applies to the text the one before it left: a range
    // replaces that range, a change without one the whole text.
    std::optional<std::string> text;
    for (const json& change : changes) {
        const std::string& replacement = change.at("text").get_ref<const std::string&>();
        if (!change.contains("range")) text = replacement;
        else text = with_change(text ? SourceText(std::move(*text)) : document->text, range_of(change["range"]), replacement);
    }
    workspace_.change(uri, params.at("textDocument").value("version", 0), std::move(*text));
}

void Server::did_save(const json& params) {
    // The message brings no text, as initialize asked for none, so only the path is passed on. A
    // URI that path_from_uri cannot turn into a path is ignored.
    if (const auto path = path_from_uri(params.at("textDocument").at("uri").get<std::string>()))
        workspace_.file_changed(*path);
}

void Server::did_close(const json& params) {
    // The URI is not filtered as in did_open, so close is also called for documents that were
    // never handed to the workspace.
    workspace_.close(params.at("textDocument").at("uri").get<std::string>());
}

void Server::did_change_watched_files(const json& params) {
    // The kind of change is not read: created, changed and deleted files are all reported the same
    // way. An entry without a URI throws and ends the loop, but those before it have been passed
    // on.
    for (const json& change : params.at("changes"))
        if (const auto path = path_from_uri(change.at("uri").get<std::string>())) workspace_.file_changed(*path);
}

void Server::did_change_workspace_folders(const json& params) {
    const json& event = params.at("event");
    const std::vector<std::filesystem::path> removed = folder_paths(event.at("removed"));
    std::vector<std::filesystem::path> folders;
    for (const std::filesystem::path& folder : workspace_.workspace_folders())
        if (std::find(removed.begin(), removed.end(), folder) == removed.end()) folders.push_back(folder);
    for (std::filesystem::path& added : folder_paths(event.at("added"))) folders.push_back(std::move(added));
    workspace_.set_workspace_folders(std::move(folders));
}

void Server::did_change_configuration(const json& params) {
    const json settings = params.value("settings", json::object());
    // Without a "vorn" section the present settings stay. An empty section is different: it
    // replaces them, turning TURBO mode off and taking the controller settings from the
    // environment.
    if (settings.is_object() && settings.contains("vorn")) workspace_.set_settings(settings_from(settings["vorn"]));
}

// The document a request is about, with its program checked to its newest text.
DocumentView Server::view_for(const json& params) {
    // Without this an answer could come from an older text, since serve puts checks off while more
    // input waits. New diagnostics therefore go out before the answer to the request.
    check_and_publish();
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    auto view = workspace_.view(uri);
    if (!view) throw BadParams("the document is not open: " + uri);
    return *view;
}

DocumentView Server::last_view_for(const json& params) {
    const std::string uri = params.at("textDocument").at("uri").get<std::string>();
    auto view = workspace_.view(uri);
    if (view && view->result) return *view;
    return view_for(params);
}

json Server::hover(const json& params) {
    const auto text = lsp::hover(last_view_for(params), position_of(params), markdown_hover_);
    if (!text) return nullptr;
    return {{"contents", {{"kind", markdown_hover_ ? "markdown" : "plaintext"}, {"value", text->text}}},
            {"range", to_json(text->range)}};
}

json Server::definition(const json& params) {
    return location_list(lsp::definition(last_view_for(params), position_of(params)));
}

json Server::document_symbol(const json& params) {
    const DocumentView view = view_for(params);
    json symbols = json::array();
    for (const DocumentSymbol& symbol : lsp::document_symbols(view)) {
        // Clients that do not announce hierarchical symbols get the older flat form, which has a
        // location with its URI in place of the two ranges. The view is kept in a variable because
        // that form needs the document's URI.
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
    for (const CompletionItem& item : lsp::completion(last_view_for(params), position_of(params), snippets_)) {
        json converted = {{"label", item.label}, {"kind", static_cast<int>(item.kind)}, {"detail", item.detail}};
        if (!item.snippet.empty()) converted.update({{"insertText", item.snippet}, {"insertTextFormat", 2}});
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
    const auto help = lsp::signature_help(last_view_for(params), position_of(params));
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
                           {"diagnostics", json::array({to_json(action.diagnostic, options_.message_page)})},
                           {"edit", {{"changes", {{action.uri, json::array({std::move(edit)})}}}}}});
    }
    return actions;
}

json Server::prepare_rename(const json& params) {
    const auto range = lsp::prepare_rename(view_for(params), position_of(params));
    return range ? to_json(*range) : json(nullptr);
}

json Server::rename(const json& params) {
    const json& new_name = params.at("newName");
    if (!new_name.is_string()) throw BadParams("newName must be a string");
    json changes = json::object();
    for (const auto& [uri, edits] : lsp::rename(view_for(params), position_of(params), new_name.get<std::string>())) {
        json list = json::array();
        for (const SuggestedEdit& edit : edits) list.push_back({{"range", to_json(edit.range)}, {"newText", edit.new_text}});
        changes[uri] = std::move(list);
    }
    return {{"changes", std::move(changes)}};
}

json Server::document_highlight(const json& params) {
    json highlights = json::array();
    for (const DocumentHighlight& highlight : lsp::document_highlights(last_view_for(params), position_of(params)))
        highlights.push_back({{"range", to_json(highlight.range)}, {"kind", static_cast<int>(highlight.kind)}});
    return highlights;
}

json Server::document_link(const json& params) {
    json links = json::array();
    for (const DocumentLink& link : lsp::document_links(view_for(params)))
        links.push_back({{"range", to_json(link.range)}, {"target", link.target}});
    return links;
}

json Server::folding_range(const json& params) {
    json ranges = json::array();
    for (const FoldingRange& range : lsp::folding_ranges(last_view_for(params))) {
        json converted = {{"startLine", range.start_line}, {"endLine", range.end_line}};
        if (range.comment) converted["kind"] = "comment";
        ranges.push_back(std::move(converted));
    }
    return ranges;
}

// The edits of the one layout, whole lines each, or refused with the reason.
json edits_to_json(const std::vector<SuggestedEdit>& edits) {
    json list = json::array();
    for (const SuggestedEdit& edit : edits) list.push_back({{"range", to_json(edit.range)}, {"newText", edit.new_text}});
    return list;
}

json Server::formatting(const json& params) {
    return edits_to_json(lsp::formatting_edits(view_for(params).document, workspace_.settings().controller));
}

json Server::range_formatting(const json& params) {
    return edits_to_json(
        lsp::formatting_edits(view_for(params).document, workspace_.settings().controller, range_of(params.at("range"))));
}

json Server::workspace_symbol(const json& params) {
    const json& query = params.at("query");
    if (!query.is_string()) throw BadParams("query must be a string");
    json symbols = json::array();
    for (const WorkspaceSymbol& symbol : lsp::workspace_symbols(workspace_, query.get_ref<const std::string&>()))
        symbols.push_back({{"name", symbol.name},
                           {"kind", static_cast<int>(symbol.kind)},
                           {"location", to_json(symbol.location)},
                           {"containerName", symbol.container}});
    return symbols;
}

json Server::inlay_hint(const json& params) {
    json hints = json::array();
    for (const InlayHint& hint : lsp::inlay_hints(last_view_for(params), range_of(params.at("range")))) {
        const bool parameter = hint.kind == InlayHintKind::parameter;
        hints.push_back({{"position", to_json(hint.at)},
                         {"label", hint.label},
                         {"kind", static_cast<int>(hint.kind)},
                         {parameter ? "paddingRight" : "paddingLeft", true}});
    }
    return hints;
}

json Server::semantic_tokens(const json& params) {
    const DocumentView view = view_for(params);
    const auto tokens = lsp::semantic_tokens(view, 0, view.document.text.line_count() - 1);
    return {{"data", encoded_tokens(view.document.text, tokens)}};
}

json Server::semantic_tokens_in_range(const json& params) {
    const Range range = range_of(params.at("range"));
    const DocumentView view = view_for(params);
    return {{"data", encoded_tokens(view.document.text, lsp::semantic_tokens(view, range.start.line, range.end.line))}};
}

// The messages read from the client that the server has not taken yet, in their order.
class Inbox {
public:
    void put(json message) {
        const std::lock_guard lock(mutex_);
        messages_.push_back(std::move(message));
        arrived_.notify_one();
    }
    void close() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        arrived_.notify_one();
    }
    // The oldest message, waiting for one; nothing once the input has ended and every message is taken.
    std::optional<json> take() {
        std::unique_lock lock(mutex_);
        arrived_.wait(lock, [&] { return closed_ || !messages_.empty(); });
        if (messages_.empty()) return std::nullopt;
        json message = std::move(messages_.front());
        messages_.pop_front();
        return message;
    }
    bool empty() {
        const std::lock_guard lock(mutex_);
        return messages_.empty();
    }

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<json> messages_;
    bool closed_ = false;
};

// Whether the message is the exit notification, which ends the session.
bool is_exit(const json& message) {
    return !message.is_discarded() && request_fault(message).empty() && message.contains("method") &&
           message["method"] == "exit" && !message.contains("id");
}

// The files whose newer text a notification brings (a document opened, changed,
// saved or closed, a file changed on disk), or every check for new settings and
// the end of the session.
Outdates outdated_by(const json& message) {
    Outdates outdates;
    if (message.is_discarded() || !request_fault(message).empty() || !message.contains("method")) return outdates;
    const std::string& method = message["method"].get_ref<const std::string&>();
    if (method == "shutdown" || method == "exit") {
        outdates.every_check = true;
        return outdates;
    }
    const auto params = message.find("params");  // not copied: it may hold a whole document
    if (params == message.end() || !params->is_object()) return outdates;
    const auto add_file = [&](const json& holder) {
        if (!holder.is_object() || !holder.contains("uri") || !holder["uri"].is_string()) return;
        if (auto path = path_from_uri(holder["uri"].get<std::string>())) outdates.files.push_back(path->lexically_normal());
    };
    if (method == "textDocument/didOpen" || method == "textDocument/didChange" || method == "textDocument/didSave" ||
        method == "textDocument/didClose") {
        if (params->contains("textDocument")) add_file((*params)["textDocument"]);
    } else if (method == "workspace/didChangeWatchedFiles") {
        if (params->contains("changes") && (*params)["changes"].is_array())
            for (const json& change : (*params)["changes"]) add_file(change);
    } else if (method == "workspace/didChangeConfiguration") {
        outdates.every_check = params->contains("settings") && (*params)["settings"].is_object() &&
                               (*params)["settings"].contains("vorn");
    }
    return outdates;
}

// Reads and parses the client's messages on a thread of its own, so that the
// server learns of a newer change while a check is in progress. Ends with the
// input or after "exit", when the client may still hold the input open.
void read_messages(std::istream& in, Inbox& inbox, CheckCancellation& cancellation) {
    for (;;) {
        const Frame frame = read_frame(in);
        if (frame.status == FrameStatus::end_of_input) break;
        if (frame.status == FrameStatus::malformed) continue;
        json message = parse_message(frame.body);
        const bool exit = is_exit(message);
        cancellation.queued(outdated_by(message));
        inbox.put(std::move(message));
        if (exit) break;
    }
    inbox.close();
}

}  // namespace

const std::filesystem::path message_page_from_program = platform::path_from_utf8(VORNC_MESSAGE_PAGE);

std::string message_page_beside(const std::filesystem::path& program_file) {
    std::error_code error;
    const std::filesystem::path page = (program_file.parent_path() / message_page_from_program).lexically_normal();
    if (!std::filesystem::is_regular_file(page, error)) return {};
    return uri_from_path(page);
}

std::string installed_message_page() {
    const auto program = platform::running_program_file();
    return program ? message_page_beside(*program) : std::string();
}

ServerOptions process_server_options() {
    return {vorn::check,
            [](const std::string& name) -> std::optional<std::string> {
                if (const char* value = std::getenv(name.c_str())) return std::string(value);
                return std::nullopt;
            },
            platform::read_registry_dword};
}

int serve(std::istream& in, std::ostream& out, const ServerOptions& options) {
    Server server(out, options);
    Inbox inbox;
    CheckCancellation cancellation;
    std::thread reader(read_messages, std::ref(in), std::ref(inbox), std::ref(cancellation));
    while (!server.exited()) {
        std::optional<json> message = inbox.take();
        if (!message) break;  // the input ended
        server.handle(*message);
        cancellation.taken();
        // Check once the client has nothing more queued: a burst of changes costs
        // one check, and a change that comes during a check stops it.
        if (!server.exited() && inbox.empty()) server.check_and_publish(&cancellation);
    }
    reader.join();  // it ends with the input or after "exit", which ends the loop too
    return server.exit_status();
}

}  // namespace vorn::lsp
