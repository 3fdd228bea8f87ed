// The documents an editor has open and the check results that answer for them.
//
// Every open document is served by one program: itself, or, for an include
// file, a program that includes it (an open document whose last check read the
// file, a program in the file's folder that names it in an #include, directly
// or through include files of that folder, else a program anywhere under the
// user's folders that includes it, directly or through include files). Each
// such program is checked with the compiler's working directory set to its
// folder and the open documents laid over the disk, so include files and the
// macro library resolve as they do for a run started there. A program is
// checked again only when one of the files it read (or its folder) changed,
// and then once however many changes came in between.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "check_cancellation.h"
#include "driver/check.h"
#include "platform/settings.h"
#include "protocol_types.h"
#include "source_text.h"

namespace vorn::lsp {

using Analyser = std::function<CheckResult(std::string_view command_line, const platform::Environment&,
                                           const SourceOverlay&)>;

// What changes the compiler's messages, from the client's initialization options.
struct AnalysisSettings {
    bool turbo_everywhere = false;
    std::vector<std::string> turbo_programs;  // file names or absolute paths of programs in TURBO mode
    platform::Settings controller;            // the ZR6_* settings
};

struct OpenDocument {
    std::string uri;
    std::filesystem::path path;
    int64_t version = 0;
    SourceText text;
    std::optional<std::filesystem::path> includer;  // a program on disk that includes it
};

class Workspace;
class IncludeDirectiveScanner;

// What a request about one open document may read.
struct DocumentView {
    const Workspace& workspace;
    const OpenDocument& document;
    const CheckResult* result = nullptr;  // null until its program has been checked
    int32_t file = -1;                    // the document among result->files; -1 when it is not there
};

class Workspace {
public:
    Workspace(Analyser analyser, AnalysisSettings settings);

    void open(const std::string& uri, const std::filesystem::path& path, int64_t version, std::string text);
    void change(const std::string& uri, int64_t version, std::string text);
    void close(const std::string& uri);
    // A file changed outside the editor (created, changed or deleted).
    void file_changed(const std::filesystem::path& path);
    void set_settings(AnalysisSettings settings);
    const AnalysisSettings& settings() const { return settings_; }
    // The client's workspace folders. The user's files are the open documents
    // and the files inside these folders (without any, inside the folders of
    // the open documents): diagnostics are published for them alone, those of
    // another file at the #include directive through which one of them reads it.
    void set_workspace_folders(std::vector<std::filesystem::path> folders);
    const std::vector<std::filesystem::path>& workspace_folders() const { return folders_; }
    bool belongs_to_user(const std::filesystem::path& path) const;
    // The folders the user's files are in: the workspace folders, else the open documents' folders.
    std::vector<std::filesystem::path> user_folders() const;

    bool has_pending_checks() const;
    // Checks every program that waits for it and returns the diagnostics to
    // publish: those of every open document whose program was checked, and of
    // every other file whose diagnostics changed (an empty list clears a file).
    // Given a cancellation, a check that a newer message outdates stops: then
    // nothing is published, the program keeps its last result and waits for
    // the next call, which also publishes what this one checked.
    std::vector<PublishedDiagnostics> check_pending(CheckCancellation* cancellation = nullptr);

    const OpenDocument* document(const std::string& uri) const;
    const OpenDocument* document_at(const std::filesystem::path& path) const;
    // The diagnostics last published for a file.
    const std::vector<FileDiagnostic>& diagnostics_of(const std::string& uri) const;
    std::optional<DocumentView> view(const std::string& uri) const;

    // A place a check result names, converted to the protocol's terms; the
    // text of a file that is not open is read from the disk.
    std::optional<Location> location(const CheckResult& result, const SourceLocation& at) const;
    const SourceText& text_of(const std::filesystem::path& path) const;
    // The URI of a file: the one an open document was opened by (clients
    // differ in how they write a path), else the one written for its path.
    std::string uri_of(const std::filesystem::path& path) const;

private:
    struct ProgramCheck {
        CheckResult result;
        bool stale = true;
    };

    // A program of the file's folder that includes it, else one anywhere under
    // the user's folders that includes it, directly or through include files.
    std::optional<std::filesystem::path> find_includer(const std::filesystem::path& file) const;
    std::optional<std::filesystem::path> find_folder_includer(const std::filesystem::path& file) const;
    bool reaches(const std::filesystem::path& program, const std::filesystem::path& file) const;
    // Feeds the scanner the first bytes of a file, its open text when it is open; returns how many.
    size_t scan_for_includes(const std::filesystem::path& path, size_t max_bytes, IncludeDirectiveScanner& scanner) const;
    std::filesystem::path program_serving(const OpenDocument& document) const;
    void mark_stale_where_read(const std::filesystem::path& path);
    std::string command_line_for(const std::filesystem::path& program) const;
    // What a check of the program reads, as far as is known before it runs:
    // the program, the files its last check read and the open documents it serves.
    std::vector<std::filesystem::path> inputs_of(const std::filesystem::path& program) const;
    std::map<std::string, std::vector<FileDiagnostic>> diagnostics_by_uri() const;
    // Where a place of a check is shown: itself in a file of the user's, else
    // the directive through which one of the user's files reads its file (up a
    // chain of include files); nothing when none does.
    std::optional<SourceLocation> shown_place(const CheckResult& result, const SourceLocation& at) const;
    FileDiagnostic convert(const CheckResult& result, const Diagnostic& diagnostic, const SourceLocation& shown) const;

    Analyser analyser_;
    AnalysisSettings settings_;
    std::vector<std::filesystem::path> folders_;                   // the client's workspace folders
    bool republish_ = false;  // the user's files changed: diagnostics to publish again without a check
    std::vector<OpenDocument> documents_;                          // in the order they were opened
    std::map<std::filesystem::path, ProgramCheck> checks_;         // by program path
    std::set<std::filesystem::path> checked_unpublished_;          // checked since diagnostics were last published
    std::map<std::string, std::vector<FileDiagnostic>> published_; // by URI
    mutable std::map<std::filesystem::path, SourceText> disk_texts_;
};

// Whether the file at `path` is `other`, as the compiler finds files (a name
// that differs in case only still names it).
bool same_file(const std::filesystem::path& path, const std::filesystem::path& other);

}  // namespace vorn::lsp
