#include "workspace.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "include_directives.h"
#include "source_files.h"
#include "line_context.h"
#include "platform/path_names.h"
#include "uri.h"

namespace vorn::lsp {

namespace fs = std::filesystem;

namespace {

// Rounds of checking in one call: a program checked for the first time may
// show that an open document belongs to another program, which is then checked.
constexpr int max_check_rounds = 4;
// How far up a chain of include files in one folder the search for a program
// goes; elsewhere, how many include files of one program it reads.
constexpr size_t max_include_chain = 32;
// How much of each program beside an include file the search for its includer
// reads (elsewhere, of each program and the include files it reads, together).
// It runs on every open of an include file and every change in its
// folder, so a huge file there (1.2 GB) must cost a moment, not the whole file;
// 32 MiB is more than the 10^6 lines (27 MB) of the benchmark's program, so any
// real program is searched whole. A larger program still serves the include
// file once it is open: its own check reads the file.
constexpr size_t max_includer_search_bytes = size_t{32} << 20;

// A missing file, or a path that is not a regular file, gives empty text. The error_code keeps the
// test from throwing.
std::string read_file(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return {};
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Tells whether the program includes the path. The first file is the program itself and is
// skipped; the minimum keeps the start within an empty list.
bool reads_file(const CheckResult& result, const fs::path& path) {
    return std::any_of(result.files.begin() + std::min<size_t>(1, result.files.size()), result.files.end(),
                       [&](const CheckedFile& file) { return same_file(file.path, path); });
}

// An include file name as the compiler resolves it from its working directory.
fs::path resolve_include(const fs::path& folder, std::string name) {
    std::replace(name.begin(), name.end(), '\\', '/');
    return (folder / platform::path_from_utf8(name)).lexically_normal();
}

std::string file_name_of(const fs::path& path) { return platform::utf8_from_path(path.filename()); }

// Whether the path names the folder or a file below it, each folder's name
// compared as the compiler finds files (a name that differs in case only is the same).
bool inside(fs::path folder, const fs::path& path) {
    folder = folder.lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();  // "/cell/" is "/cell"
    const fs::path normal = path.lexically_normal();
    auto part = normal.begin();
    for (const fs::path& folder_part : folder) {
        if (part == normal.end() || !same_word(platform::utf8_from_path(*part), platform::utf8_from_path(folder_part)))
            return false;
        ++part;
    }
    return true;
}

// The file of a place as location() takes it: a place without one stands for the program.
int32_t file_of(const CheckResult& result, const SourceLocation& at) {
    return at.file >= 0 && at.file < static_cast<int32_t>(result.files.size()) ? at.file : 0;
}

// The #include directive by which the check read the file, if any.
const Symbol* directive_including(const CheckResult& result, int32_t file) {
    for (const Symbol& symbol : result.symbols)
        if (symbol.kind == vorn::SymbolKind::include && symbol.target_file == file) return &symbol;
    return nullptr;
}

// A message or note of the check about `at`, shown at `shown`: when that is a
// directive standing in for a file outside the user's, the text says where in
// that file it belongs.
std::string text_shown(const CheckResult& result, const SourceLocation& at, const SourceLocation& shown,
                       const std::string& text) {
    const int32_t file = file_of(result, at);
    if (result.files.empty() || file == file_of(result, shown)) return text;
    const std::string line = at.line > 0 ? ", line " + std::to_string(at.line) : "";
    return "In " + result.files[file].name + line + ": " + text;
}

}  // namespace

bool same_file(const fs::path& path, const fs::path& other) {
    const fs::path a = path.lexically_normal(), b = other.lexically_normal();
    if (a == b) return true;
    return a.parent_path() == b.parent_path() && same_word(file_name_of(a), file_name_of(b));
}

Workspace::Workspace(Analyser analyser, AnalysisSettings settings)
    : analyser_(std::move(analyser)), settings_(std::move(settings)) {}

// An open document wins over the disk; other files are read once and kept in disk_texts_. The
// reference must not be held across calls that clear that cache or change the open documents.
const SourceText& Workspace::text_of(const fs::path& path) const {
    for (const OpenDocument& document : documents_)
        if (same_file(document.path, path)) return document.text;
    auto found = disk_texts_.find(path);
    if (found == disk_texts_.end()) found = disk_texts_.emplace(path, SourceText(read_file(path))).first;
    return found->second;
}

std::string Workspace::uri_of(const fs::path& path) const {
    for (const OpenDocument& document : documents_)
        if (same_file(document.path, path)) return document.uri;
    return uri_from_path(path);
}

size_t Workspace::scan_for_includes(const fs::path& path, size_t max_bytes, IncludeDirectiveScanner& scanner) const {
    if (const OpenDocument* open = document_at(path)) {
        const std::string_view text = std::string_view(open->text.text()).substr(0, max_bytes);
        scanner.feed(text);
        return text.size();
    }
    return scan_file_for_includes(path, max_bytes, scanner);
}

// A program of the document's folder that includes it, else one anywhere under
// the user's folders that includes it, directly or through include files; the
// names resolved from the program's folder, as the compiler does.
std::optional<fs::path> Workspace::find_includer(const fs::path& file) const {
    if (auto beside = find_folder_includer(file)) return beside;
    std::optional<fs::path> includer;
    for_each_source_file(user_folders(), SourceKind::program, [&](const fs::path& program) {
        const fs::path folder = program.parent_path();
        if (folder == file.parent_path()) return true;  // searched above, chains included
        if (reaches(program, file)) includer = program.lexically_normal();
        return !includer;
    });
    return includer;
}

// Whether the program includes the file, directly or through the include files
// it reads; each of them is read once, the program's own folder's as well.
bool Workspace::reaches(const fs::path& program, const fs::path& file) const {
    const fs::path folder = program.parent_path();
    std::vector<fs::path> reading{program.lexically_normal()};  // the program, then the include files in the order found
    bool found = false;
    const auto name_found = [&](std::string_view name) {
        const fs::path included = resolve_include(folder, std::string(name));
        if (same_file(included, file)) found = true;
        else if (std::none_of(reading.begin(), reading.end(), [&](const fs::path& read) { return same_file(read, included); }))
            reading.push_back(included);
    };
    size_t budget = max_includer_search_bytes;
    for (size_t next = 0; !found && next < reading.size() && next <= max_include_chain && budget > 0; ++next) {
        IncludeDirectiveScanner scanner(name_found);
        const fs::path path = reading[next];  // the scan adds to the list
        budget -= scan_for_includes(path, budget, scanner);
    }
    return found;
}

std::optional<fs::path> Workspace::find_folder_includer(const fs::path& file) const {
    const fs::path folder = file.parent_path();
    std::error_code error;
    std::vector<fs::path> members;  // the folder's programs in name order, then the file when it is none of them
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (same_word(platform::utf8_from_path(entry->path().extension()), ".hll") && entry->is_regular_file(error))
            members.push_back(entry->path().lexically_normal());
    std::sort(members.begin(), members.end());
    const size_t programs = members.size();
    auto own = std::find_if(members.begin(), members.end(), [&](const fs::path& member) { return same_file(member, file); });
    if (own == members.end()) own = members.insert(members.end(), file);
    const size_t file_index = static_cast<size_t>(own - members.begin());

    std::map<std::string, std::vector<size_t>> by_name;  // the members by their name in lower case
    for (size_t member = 0; member < members.size(); ++member)
        by_name[lower_case(file_name_of(members[member]))].push_back(member);
    std::vector<std::set<size_t>> includes(programs);
    for (size_t program = 0; program < programs; ++program) {
        IncludeDirectiveScanner scanner([&](std::string_view name) {
            const fs::path included = resolve_include(folder, std::string(name));
            if (included.parent_path() != folder) return;
            if (const auto found = by_name.find(lower_case(file_name_of(included))); found != by_name.end())
                includes[program].insert(found->second.begin(), found->second.end());
        });
        scan_for_includes(members[program], max_includer_search_bytes, scanner);
    }

    std::optional<fs::path> includer;
    std::vector<bool> visited(members.size());
    visited[file_index] = true;
    for (size_t wanted = file_index, depth = 0; depth < max_include_chain; ++depth) {
        size_t next = 0;
        while (next < programs && (visited[next] || !includes[next].contains(wanted))) ++next;
        if (next == programs) break;
        includer = members[next];
        visited[next] = true;
        wanted = next;
    }
    return includer;
}

void Workspace::open(const std::string& uri, const fs::path& path, int64_t version, std::string text) {
    close(uri);
    documents_.push_back({uri, path.lexically_normal(), version, SourceText(std::move(text)), std::nullopt});
    documents_.back().includer = find_includer(documents_.back().path);
    mark_stale_where_read(documents_.back().path);
    republish_ = true;  // an open document, and without workspace folders its folder, is the user's
}

void Workspace::change(const std::string& uri, int64_t version, std::string text) {
    for (OpenDocument& document : documents_) {
        if (document.uri != uri) continue;
        document.version = version;
        // open() keeps URIs unique, so the text is moved from only once although the loop runs on.
        document.text = SourceText(std::move(text));
        mark_stale_where_read(document.path);
    }
}

void Workspace::close(const std::string& uri) {
    const auto closed = std::find_if(documents_.begin(), documents_.end(),
                                     [&](const OpenDocument& document) { return document.uri == uri; });
    if (closed == documents_.end()) return;
    const fs::path path = closed->path;
    documents_.erase(closed);
    mark_stale_where_read(path);  // the disk's text stands in for it again
    republish_ = true;
}

void Workspace::file_changed(const fs::path& changed) {
    const fs::path path = changed.lexically_normal();
    disk_texts_.erase(path);
    mark_stale_where_read(path);
    // A file that appears in a program's folder (or its macro library folder)
    // may be an include file the program missed so far.
    for (auto& [program, check] : checks_) {
        const fs::path folder = program.parent_path();
        if (path.parent_path() == folder || path.parent_path() == folder / "hll") check.stale = true;
    }
    // A program anywhere may now include an open document, or no longer.
    const bool is_program = same_word(platform::utf8_from_path(path.extension()), ".hll");
    for (OpenDocument& document : documents_)
        if (document.path.parent_path() == path.parent_path() || (is_program && !same_file(document.path, path)))
            document.includer = find_includer(document.path);
}

void Workspace::set_workspace_folders(std::vector<fs::path> folders) {
    folders_ = std::move(folders);
    republish_ = true;
    for (OpenDocument& document : documents_)
        if (!document.includer) document.includer = find_includer(document.path);
}

void Workspace::set_settings(AnalysisSettings settings) {
    settings_ = std::move(settings);
    // The settings go into both the command line and the environment, so no earlier result can be
    // relied on.
    for (auto& [program, check] : checks_) check.stale = true;
}

// The program is compared separately because reads_file leaves out the first file.
void Workspace::mark_stale_where_read(const fs::path& path) {
    for (auto& [program, check] : checks_)
        if (same_file(program, path) || reads_file(check.result, path)) check.stale = true;
}

fs::path Workspace::program_serving(const OpenDocument& document) const {
    const auto own = checks_.find(document.path);
    std::vector<fs::path> includers;
    for (const auto& [program, check] : checks_) {
        if (same_file(program, document.path) || !reads_file(check.result, document.path)) continue;
        // Files that include each other: each is checked as a program of its own.
        if (own != checks_.end() && reads_file(own->second.result, program)) continue;
        includers.push_back(program);
    }
    // Prefer a program no other program includes.
    const auto outermost = std::find_if(includers.begin(), includers.end(), [&](const fs::path& includer) {
        return std::none_of(checks_.begin(), checks_.end(),
                            [&](const auto& entry) { return reads_file(entry.second.result, includer); });
    });
    if (outermost != includers.end()) return *outermost;
    if (!includers.empty()) return includers.front();
    if (document.includer) return *document.includer;
    return document.path;
}

bool Workspace::has_pending_checks() const {
    return republish_ || std::any_of(documents_.begin(), documents_.end(), [&](const OpenDocument& document) {
        const auto check = checks_.find(program_serving(document));
        return check == checks_.end() || check->second.stale;
    });
}

std::string Workspace::command_line_for(const fs::path& program) const {
    std::string command_line = file_name_of(program);
    const bool turbo = settings_.turbo_everywhere ||
                       std::any_of(settings_.turbo_programs.begin(), settings_.turbo_programs.end(),
                                   [&](const std::string& name) {
                                       const fs::path named = platform::path_from_utf8(name);
                                       return named.is_absolute() ? same_file(named, program)
                                                                  : same_word(name, file_name_of(program));
                                   });
    if (turbo) command_line += " /turbo";
    return command_line;
}

std::vector<fs::path> Workspace::inputs_of(const fs::path& program) const {
    std::vector<fs::path> inputs{program};
    if (const auto check = checks_.find(program); check != checks_.end())
        for (const CheckedFile& file : check->second.result.files) inputs.push_back(file.path);
    for (const OpenDocument& document : documents_)
        if (program_serving(document) == program) inputs.push_back(document.path);
    return inputs;
}

std::vector<PublishedDiagnostics> Workspace::check_pending(CheckCancellation* cancellation) {
    disk_texts_.clear();  // files that are not open are read afresh for each round of checks
    for (int round = 0; round < max_check_rounds; ++round) {
        std::set<fs::path> wanted;
        for (const OpenDocument& document : documents_) wanted.insert(program_serving(document));
        std::erase_if(checks_, [&](const auto& entry) { return !wanted.contains(entry.first); });

        SourceOverlay overlay;
        for (const OpenDocument& document : documents_) overlay[document.path] = document.text.text();
        bool checked = false;
        for (const fs::path& program : wanted) {
            const auto last = checks_.find(program);
            if (last != checks_.end() && !last->second.stale) continue;
            platform::Environment environment;
            environment.working_directory = program.parent_path();
            environment.settings = settings_.controller;
            if (cancellation) environment.cancel = cancellation->starting(inputs_of(program));
            CheckResult result = analyser_(command_line_for(program), environment, overlay);
            if (cancellation) cancellation->finished();
            if (result.cancelled) return {};
            checks_[program] = {std::move(result), false};
            checked = true;
            checked_unpublished_.insert(program);
        }
        if (!checked) break;
    }
    republish_ = false;
    const std::set<fs::path> checked_programs = std::move(checked_unpublished_);
    checked_unpublished_.clear();

    std::map<std::string, std::vector<FileDiagnostic>> current = diagnostics_by_uri();
    std::vector<PublishedDiagnostics> changes;
    // An open document hears after every check of its program, so the client
    // knows its version was checked; other files only when their diagnostics changed.
    const auto checked = [&](const std::string& uri) {
        const OpenDocument* open = document(uri);
        return open && checked_programs.contains(program_serving(*open));
    };
    for (const auto& [uri, diagnostics] : current) {
        const auto before = published_.find(uri);
        if (before == published_.end() || before->second != diagnostics || checked(uri))
            changes.push_back({uri, {}, diagnostics});
    }
    for (const OpenDocument& open : documents_)
        if (!current.contains(open.uri) && !published_.contains(open.uri) && checked(open.uri))
            changes.push_back({open.uri, {}, {}});
    for (const auto& [uri, diagnostics] : published_)
        if (!current.contains(uri)) changes.push_back({uri, {}, {}});
    for (PublishedDiagnostics& change : changes)
        if (const OpenDocument* open = document(change.uri)) change.version = open->version;
    published_ = std::move(current);
    return changes;
}

std::optional<Location> Workspace::location(const CheckResult& result, const SourceLocation& at) const {
    int32_t file = at.file;
    if (file < 0 || file >= static_cast<int32_t>(result.files.size())) {
        if (result.files.empty()) return std::nullopt;
        file = 0;
    }
    const fs::path& path = result.files[file].path;
    const SourceText& text = text_of(path);
    // Line 0 stands for the file as a whole: its first line.
    const int32_t line = std::max(at.line - 1, 0);
    const int32_t begin = text.utf16_column(line, at.begin);
    if (at.end_line > at.line) {
        const int32_t end_line = at.end_line - 1;
        return Location{uri_of(path), {{line, begin}, {end_line, text.utf16_column(end_line, at.end)}}};
    }
    const int32_t end = std::max(begin, text.utf16_column(line, at.end));
    return Location{uri_of(path), {{line, begin}, {line, end}}};
}

bool Workspace::belongs_to_user(const fs::path& path) const {
    const auto open = [&](const OpenDocument& document) { return same_file(document.path, path); };
    if (std::any_of(documents_.begin(), documents_.end(), open)) return true;
    if (!folders_.empty())
        return std::any_of(folders_.begin(), folders_.end(), [&](const fs::path& folder) { return inside(folder, path); });
    return std::any_of(documents_.begin(), documents_.end(),
                       [&](const OpenDocument& document) { return inside(document.path.parent_path(), path); });
}

std::vector<fs::path> Workspace::user_folders() const {
    if (!folders_.empty()) return folders_;
    std::vector<fs::path> folders;
    for (const OpenDocument& document : documents_)
        if (std::find(folders.begin(), folders.end(), document.path.parent_path()) == folders.end())
            folders.push_back(document.path.parent_path());
    return folders;
}

const OpenDocument* Workspace::document_at(const fs::path& path) const {
    for (const OpenDocument& document : documents_)
        if (same_file(document.path, path)) return &document;
    return nullptr;
}

std::optional<SourceLocation> Workspace::shown_place(const CheckResult& result, const SourceLocation& at) const {
    if (result.files.empty()) return at;
    SourceLocation place = at;
    for (size_t step = 0; step <= result.files.size(); ++step) {  // a chain of include files is no longer than the files
        const int32_t file = file_of(result, place);
        if (belongs_to_user(result.files[file].path)) return place;
        const Symbol* directive = directive_including(result, file);
        if (!directive) return std::nullopt;
        place = directive->at;
    }
    return std::nullopt;
}

FileDiagnostic Workspace::convert(const CheckResult& result, const Diagnostic& diagnostic,
                                  const SourceLocation& shown) const {
    FileDiagnostic converted;
    const auto place = location(result, shown);
    if (place) converted.range = place->range;
    converted.severity =
        diagnostic.severity == Severity::warning ? DiagnosticSeverity::warning : DiagnosticSeverity::error;
    converted.code = static_cast<int32_t>(diagnostic.message);
    converted.message = text_shown(result, diagnostic.at, shown, diagnostic.text);
    for (const DiagnosticNote& note : diagnostic.notes) {
        const auto note_shown = shown_place(result, note.at);
        if (!note_shown) continue;
        const auto at = location(result, *note_shown);
        if (!at) continue;
        const std::string text = text_shown(result, note.at, *note_shown, note.text);
        converted.related.push_back({*at, text});
        // A replacement fits only the place it was made for, not a directive standing in for it.
        if (!note.replacement.empty() && place && at->uri == place->uri &&
            file_of(result, *note_shown) == file_of(result, note.at))
            converted.fixes.push_back({at->range, note.replacement});
    }
    return converted;
}

std::map<std::string, std::vector<FileDiagnostic>> Workspace::diagnostics_by_uri() const {
    std::map<std::string, std::vector<FileDiagnostic>> by_uri;
    for (const auto& [program, check] : checks_) {
        for (const Diagnostic& diagnostic : check.result.diagnostics) {
            const auto shown = shown_place(check.result, diagnostic.at);
            if (!shown) continue;  // in a file outside the user's that none of the user's files includes
            const auto at = location(check.result, *shown);
            const std::string uri = at ? at->uri : uri_of(program);
            std::vector<FileDiagnostic>& list = by_uri[uri];
            FileDiagnostic converted = convert(check.result, diagnostic, *shown);
            // An include file read by two programs shows each of its diagnostics once.
            if (std::find(list.begin(), list.end(), converted) == list.end()) list.push_back(std::move(converted));
        }
    }
    return by_uri;
}

// The pointer leads into documents_ and must not be kept across opening or closing a document.
// Null means that the URI is not open.
const OpenDocument* Workspace::document(const std::string& uri) const {
    for (const OpenDocument& document : documents_)
        if (document.uri == uri) return &document;
    return nullptr;
}

// Gives what check_pending() last published, which may be older than the current text. The static
// empty list lets the function return a reference for unknown URIs as well.
const std::vector<FileDiagnostic>& Workspace::diagnostics_of(const std::string& uri) const {
    static const std::vector<FileDiagnostic> none;
    const auto found = published_.find(uri);
    return found == published_.end() ? none : found->second;
}

// Nothing for a URI that is not open. Before the first check the view comes without a result, and
// its file index is set only if the result lists the document. The result pointer leads into
// checks_, so a view should not outlive the next check_pending().
std::optional<DocumentView> Workspace::view(const std::string& uri) const {
    const OpenDocument* open = document(uri);
    if (!open) return std::nullopt;
    DocumentView view{*this, *open};
    const auto check = checks_.find(program_serving(*open));
    if (check == checks_.end()) return view;
    view.result = &check->second.result;
    const auto& files = view.result->files;
    const auto file = std::find_if(files.begin(), files.end(),
                                   [&](const CheckedFile& checked) { return same_file(checked.path, open->path); });
    if (file != files.end()) view.file = static_cast<int32_t>(file - files.begin());
    return view;
}

}  // namespace vorn::lsp
