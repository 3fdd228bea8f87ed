// Diagnostics pushed to the client: which file, where, and when they go away.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>

#include "platform/path_names.h"
#include "session.h"
#include "support/temp_dir.h"

namespace vorn::lsp::testing {
namespace {

using vorn::testing::TempDir;

// A request that makes the server check what is pending and answer.
void sync(Session& session, const std::filesystem::path& path) {
    // The answer itself is not looked at. Document symbols are asked for because hover, definition
    // and completion can be answered from the last check while a change waits, so they would not
    // force the pending text to be checked.
    session.request("textDocument/documentSymbol", {{"textDocument", {{"uri", uri_from_path(path)}}}});
}

// Takes one document through four versions. The sync after each of the first three keeps a version
// from being merged with the next change, so each gets a list of its own: one error, two errors,
// none. Version 4 has no sync after it and is checked once the input ends.
TEST(Diagnostics, PublishedOnOpenUpdatedOnChangeClearedWhenGone) {
    TempDir dir;
    const auto program = dir.path() / "prog.hll";
    Session session;
    session.initialize().open(program, "main:\n  bad\nend\n");
    sync(session, program);
    session.change(program, "main:\n\n  bad bad\nend\n", 2);
    sync(session, program);
    session.change(program, "main:\nend\n", 3);
    sync(session, program);
    session.change(program, "main:\n\nend\n", 4);  // still clean: published all the same, with its version
    session.run();

    const auto lists = session.published(program);
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_TRUE(lists[3].empty());
    // The version is read from the last message of the whole session, so this also holds that
    // nothing is sent after the push for version 4.
    EXPECT_EQ(session.messages.back()["params"]["version"], 4);
    ASSERT_EQ(lists[0].size(), 1u);
    const json& first = lists[0][0];
    // Lines and columns count from zero and the end is exclusive: in "  bad" on the second line
    // the word covers columns 2 to 5.
    EXPECT_EQ(first["range"], range(1, 2, 5));
    EXPECT_EQ(first["severity"], 1);
    EXPECT_EQ(first["code"], 5);
    // The link's anchor is the numeric code padded to three digits, so code 5 gives vorn005.
    EXPECT_EQ(first["codeDescription"]["href"], test_message_page + "#vorn005");
    EXPECT_EQ(first["source"], "vornc");
    EXPECT_EQ(first["message"], "Syntax error");
    EXPECT_EQ(first["relatedInformation"][0]["message"], "did you mean 'good'?");
    EXPECT_EQ(first["relatedInformation"][0]["location"]["uri"], uri_from_path(program));
    ASSERT_EQ(lists[1].size(), 2u);
    EXPECT_EQ(lists[1][1]["range"], range(2, 6, 9));
    EXPECT_TRUE(lists[2].empty());
}

// The page is looked up on disk relative to the program's folder, so the same call gives an empty
// string before the file exists and its URI afterwards.
TEST(Diagnostics, MessagePageFoundFromTheServersOwnFolder) {
    TempDir dir;
    const auto program = dir.path() / "bin" / "vornc-lsp";
    EXPECT_EQ(message_page_beside(program), "");  // none installed there: no link that leads nowhere
    // lexically_normal works on the text of the path alone, so it can run before the folders
    // exist. It folds dot segments, which would otherwise make the expected URI differ in spelling
    // from the one returned.
    const auto page = (program.parent_path() / message_page_from_program).lexically_normal();
    std::filesystem::create_directories(page.parent_path());
    // The unnamed stream is closed at the end of this statement, so the page is on disk before the
    // next lookup.
    std::ofstream(page) << "# Messages\n";
    EXPECT_EQ(message_page_beside(program), uri_from_path(page));
}

TEST(Diagnostics, IncludeFileGetsItsOwnUriAndColumnsInUtf16Units) {
    TempDir dir;
    const auto program = dir.path() / "prog.hll";
    // Non-ASCII text in a comment before the word; an include file in a
    // single-byte encoding whose bytes are not UTF-8.
    dir.write("axes.inc", "\xe4\xe4 bad\n");
    Session session;
    // The literal is split before the "e" because a hex escape takes in as many hex digits as
    // follow it, and "e" is one.
    session.initialize().open(program, "#include \"axes.inc\"\n; Gr\xc3\xb6\xc3\x9f" "e \xf0\x9f\x98\x80 bad\n");
    session.run();

    const auto own = session.published(program);
    ASSERT_EQ(own.size(), 1u);
    ASSERT_EQ(own[0].size(), 1u);
    // Before the word stand eleven UTF-16 units: one for each character up to the emoji, including
    // the two-byte ö and ß, then two for the emoji and one for the space. Counting bytes would
    // give 15, counting characters 10.
    EXPECT_EQ(own[0][0]["range"], range(1, 11, 14));  // bytes 15 to 18
    const auto included = session.published(dir.path() / "axes.inc");
    ASSERT_EQ(included.size(), 1u);
    ASSERT_EQ(included[0].size(), 1u);
    // Bytes that do not form UTF-8 count as one column each: two of them and a space put the word
    // at column 3.
    EXPECT_EQ(included[0][0]["range"], range(0, 3, 6));
}

// No request comes between the open and the two changes, so nothing forces a check of the first
// two texts. The sync at the end then costs a single check, and the client gets a single list.
TEST(Diagnostics, ChangesWaitingTogetherCostOneCheckOfTheNewestText) {
    TempDir dir;
    const auto program = dir.path() / "prog.hll";
    FakeCheck check;
    Session session(check);
    session.initialize().open(program, "one\n").change(program, "two\n", 2).change(program, "three bad\n", 3);
    sync(session, program);
    session.run();

    ASSERT_EQ(check.calls->size(), 1u);
    // The text reaches the check through the overlay, keyed by the program's path, since the
    // program was not written to disk. If the key were missing, at() would throw and fail the
    // test.
    EXPECT_EQ(check.calls->front().overlay.at(program), "three bad\n");
    ASSERT_EQ(session.published(program).size(), 1u);
}

// Two programs lie beside the include file and one of them names it. The check must run on that
// one, with the program's folder as working directory, while the error is still published under
// the include file.
TEST(Diagnostics, IncludeFileOpenedAloneIsCheckedThroughTheProgramBesideIt) {
    TempDir dir;
    dir.write("cell.hll", "main:\n#include \"axes.inc\"\nend\n");
    dir.write("other.hll", "main:\nend\n");
    const auto include = dir.path() / "axes.inc";
    FakeCheck check;
    Session session(check);
    session.initialize().open(include, "bad\n");
    session.run();

    // Stops the test here if no check ran, because back() on an empty vector is undefined.
    ASSERT_FALSE(check.calls->empty());
    EXPECT_EQ(check.calls->back().command_line, "cell.hll");
    EXPECT_EQ(check.calls->back().environment.working_directory, dir.path());
    const auto lists = session.published(include);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].size(), 1u);
}

// Here the programs are in cell/ and the include file is in cell/lib/, so looking beside the
// include file finds no program. The search has to start from the workspace folder and follow
// include directives down to the file.
TEST(Diagnostics, IncludeFileOpenedAloneIsCheckedThroughAProgramAnywhereInTheWorkspace) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> files;  // under cell/, beside lib/gains.inc
        std::string checked;                       // the program that serves it
    };
    // Builds prog.hll, then c0.inc to c40.inc, where each file includes the next and the last one
    // includes gains.inc. That puts 41 files between the program and the include file, more than
    // the search follows.
    std::map<std::string, std::string> long_chain{{"prog.hll", "main:\n#include \"lib/c0.inc\"\nend\n"}};
    for (int i = 0; i < 40; ++i)
        long_chain["lib/c" + std::to_string(i) + ".inc"] = "#include \"lib/c" + std::to_string(i + 1) + ".inc\"\n";
    long_chain["lib/c40.inc"] = "#include \"lib/gains.inc\"\n";
    // In the second case lib/axes.inc names "lib/gains.inc". Taken from the program's folder this
    // is cell/lib/gains.inc; taken from the folder of axes.inc it would be cell/lib/lib/gains.inc,
    // which does not exist. In the last case no program is found, so the include file is checked
    // by itself.
    const Case cases[] = {
        {"directly", {{"other.hll", "main:\nend\n"}, {"prog.hll", "main:\n#include \"lib/gains.inc\"\nend\n"}}, "prog.hll"},
        {"through include files, named from the program's folder",
         {{"prog.hll", "main:\n#include \"steps.inc\"\nend\n"},
          {"steps.inc", "; #include \"lib/gains.inc\"\n#include \"lib/axes.inc\"\n"},
          {"lib/axes.inc", "#include \"lib/gains.inc\"\n"}},
         "prog.hll"},
        {"not through a chain longer than the search reads", long_chain, "gains.inc"},
    };
    for (const Case& test : cases) {
        // Adds the case's name to each failure reported in the rest of this loop body, including
        // those that give no name themselves.
        SCOPED_TRACE(test.name);
        TempDir dir;
        for (const auto& [name, text] : test.files) {
            std::filesystem::create_directories((dir.path() / "cell" / name).parent_path());
            dir.write("cell/" + name, text);
        }
        const auto include = dir.path() / "cell/lib/gains.inc";
        FakeCheck check;
        Session session(check);
        // The folder is announced before the include file is opened, so the search already knows
        // it at the first check. It is the temporary folder itself, one level above cell/, so the
        // search must also go down into subfolders.
        session.initialize({}, {}).notify("workspace/didChangeWorkspaceFolders",
                                          {{"event", {{"added", {{{"uri", uri_from_path(dir.path())}, {"name", "cell"}}}},
                                                      {"removed", json::array()}}}});
        session.open(include, "bad\n");
        session.run();

        ASSERT_FALSE(check.calls->empty());
        EXPECT_EQ(check.calls->back().command_line, test.checked);
        const auto lists = session.published(include);
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0].size(), 1u);  // its own error, once
    }
}

// The search reads the first 32 MiB of each program beside the include file: a
// directive beyond them is not found, one within them is.
TEST(Diagnostics, ProgramsBesideAnIncludeFileAreSearchedThroughTheirFirst32MiB) {
    TempDir dir;
    const auto big = dir.path() / "big.hll";  // found first, were it searched whole
    // resize_file needs a file that exists, so an empty one is created first.
    std::ofstream(big, std::ios::binary).close();
    std::filesystem::resize_file(big, (std::uintmax_t{32} << 20) + 1);  // zeros, without writing them where the system allows
    // Append mode keeps the zeros, where a plain output stream would empty the file. The directive
    // then starts after 33,554,433 zeros and a line break, just past the 33,554,432 bytes that are
    // searched.
    std::ofstream(big, std::ios::binary | std::ios::app) << "\n#include \"axes.inc\"\n";
    // One comment line of 1,048,576 semicolons and a line break put this directive well into the
    // file but far inside the limit, so a search that read just the start of a program would miss
    // it.
    dir.write("cell.hll", std::string(std::size_t{1} << 20, ';') + "\n#include \"axes.inc\"\n");
    FakeCheck check;
    Session session(check);
    session.initialize().open(dir.path() / "axes.inc", "bad\n");
    session.run();

    ASSERT_FALSE(check.calls->empty());
    EXPECT_EQ(check.calls->back().command_line, "cell.hll");
}

// Neither file is written to disk, so the link between them can come just from the text of the
// open program. Opening that program must make the server check the include file again, now
// through it.
TEST(Diagnostics, IncludeFileIsCheckedThroughTheOpenProgramThatIncludesIt) {
    TempDir dir;
    const auto program = dir.path() / "prog.hll";
    const auto include = dir.path() / "axes.inc";
    FakeCheck check;
    // Makes the two checks tell apart: the include file alone gets this message besides its syntax
    // error, so its list goes from two entries to one when the program takes over.
    check.whole_program_message = true;
    Session session(check);
    session.initialize().open(include, "bad\n");
    // Without this sync the program could be opened before the first check, and the list for the
    // include file alone would not be published.
    sync(session, include);
    session.open(program, "main:\n#include \"axes.inc\"\nend\nplc_program:\nend\n");
    sync(session, include);
    session.run();

    // Alone, the fragment lacks a PLC program; through the program it does not.
    const auto lists = session.published(include);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].size(), 2u);
    ASSERT_EQ(lists[1].size(), 1u);
    EXPECT_EQ(lists[1][0]["message"], "Syntax error");
    EXPECT_EQ(check.calls->back().command_line, "prog.hll");
}

// Clients on Windows name a file by a URI of its drive, the colon escaped
// (VS Code) or not (Neovim). The program is checked in its folder (here one
// whose name is not ASCII), and each file answers under the URI it was opened
// by, else under the URI of its path.
TEST(Diagnostics, FilesOpenedByDriveUrisFindEachOther) {
    // The path "c:/" has a root name just where drive letters are part of a path, so the test is
    // skipped on other systems.
    if (!std::filesystem::path("c:/").has_root_name()) GTEST_SKIP() << "the system's paths have no drives";
    TempDir dir;
    // The bytes are UTF-8, but a path built from a plain char string on Windows is read in the
    // system's own narrow encoding, so the name must go through the conversion.
    const auto folder = dir.path() / platform::path_from_utf8("Gr\xc3\xbc\xc3\x9f" "e");
    std::filesystem::create_directory(folder);
    // Binary mode keeps "\n" from being written as CR LF on Windows.
    std::ofstream(folder / "prog.hll", std::ios::binary) << "#include \"axes.inc\"\nbad\n";
    std::ofstream(folder / "axes.inc", std::ios::binary) << "bad\n";
    const auto escaped_uri = [&](const char* name) { return uri_from_path(folder / name); };
    const auto plain_uri = [&](const char* name) {
        std::string uri = escaped_uri(name);  // file:///c%3A/...
        EXPECT_EQ(uri.substr(9, 3), "%3A");
        uri.replace(9, 3, ":");
        // The drive letter changes case too, so the plain form differs from the escaped one in two
        // ways and still has to name the same file. The cast is needed because toupper is
        // undefined for negative char values.
        uri[8] = static_cast<char>(std::toupper(static_cast<unsigned char>(uri[8])));
        return uri;
    };
    struct Case {
        std::string opened_uri, include_uri;  // include_uri: where the include file's diagnostics go
    };
    // In the second case the program's odd spelling must not carry over to the include file, which
    // was not opened and so answers under the URI of its path. In the third the include file was
    // opened, so its own spelling is kept.
    const Case cases[] = {
        {escaped_uri("prog.hll"), escaped_uri("axes.inc")},
        {plain_uri("prog.hll"), escaped_uri("axes.inc")},
        {plain_uri("axes.inc"), plain_uri("axes.inc")},  // opened alone: checked through the program beside it
    };
    for (const Case& test : cases) {
        FakeCheck check;
        Session session(check);
        // The notification is written out because session.open takes a path, and these cases must
        // choose how the URI is spelled.
        session.initialize().notify("textDocument/didOpen", {{"textDocument",
                                                              {{"uri", test.opened_uri},
                                                               {"languageId", "vorn"},
                                                               {"version", 1},
                                                               {"text", test.opened_uri.ends_with(".hll")
                                                                            ? "#include \"axes.inc\"\nbad\n"
                                                                            : "bad\n"}}}});
        session.run();

        // One check in all three cases shows that the spellings lead to the same program, even
        // when the include file is what was opened.
        ASSERT_EQ(check.calls->size(), 1u) << test.opened_uri;
        EXPECT_EQ(check.calls->front().command_line, "prog.hll");
        EXPECT_EQ(check.calls->front().environment.working_directory, folder);
        const auto included = session.published_at(test.include_uri);
        ASSERT_EQ(included.size(), 1u) << test.opened_uri;
        ASSERT_EQ(included[0].size(), 1u);
        EXPECT_EQ(included[0][0]["range"], range(0, 0, 3));
        // When the program was opened, its own "bad" must be published under the spelling the
        // client used. In the third case both URIs are the same and were looked at above.
        if (test.opened_uri != test.include_uri) {
            EXPECT_EQ(session.published_at(test.opened_uri).size(), 1u);
        }
    }
}

// Diagnostics go to the user's files only: open documents and the files inside
// the workspace folders (without any, inside the open documents' folders). A
// file outside them, included directly or through another outside file, has
// its errors shown at the directive by which the user's file includes it.
TEST(Diagnostics, AnOutsideFilesErrorsAreShownAtItsIncludeDirective) {
    TempDir workspace, outside;
    const auto program = workspace.path() / "prog.hll";
    const std::string deeper = platform::utf8_from_path(outside.path() / "deeper.inc");
    const std::string system = platform::utf8_from_path(outside.path() / "sys.inc");
    // The directives hold absolute paths, since the two temporary folders are unrelated. The error
    // is on the second line of sys.inc and on the first of deeper.inc, so the line numbers in the
    // messages tell them apart.
    outside.write("sys.inc", "fine\n  bad\n#include \"" + deeper + "\"\n");
    outside.write("deeper.inc", "bad\n");
    workspace.write("axes.inc", "bad\n");
    const std::string text = "main:\n#include \"" + system + "\"\n#include \"axes.inc\"\nend\n";
    const json folder = json::array({{{"uri", uri_from_path(workspace.path())}, {"name", "cell"}}});
    struct Case {
        const char* name;
        json initialize;
    };
    // Three ways in which the server learns which files are the user's. With neither folders nor a
    // root URI, the folder of the open program counts, so axes.inc beside it still gets its own
    // list.
    const Case cases[] = {
        {"workspace folders", {{"workspaceFolders", folder}}},
        {"a root URI", {{"rootUri", uri_from_path(workspace.path())}}},
        {"no folder: the open program's", json::object()},
    };
    for (const Case& test : cases) {
        Session session;
        session.request("initialize", test.initialize).notify("initialized").open(program, text);
        // Asks for fixes on the whole directive line. The quick fix test gets its action from the
        // same request straight after an open, so an empty answer here does not come from a check
        // that has yet to run.
        session.request("textDocument/codeAction", {{"textDocument", {{"uri", uri_from_path(program)}}},
                                                    {"range", range(1, 0, 40)},
                                                    {"context", {{"diagnostics", json::array()}}}});
        session.run();

        // No list at all may be sent for an outside file, not even an empty one.
        EXPECT_TRUE(session.published(outside.path() / "sys.inc").empty()) << test.name;
        EXPECT_TRUE(session.published(outside.path() / "deeper.inc").empty()) << test.name;
        EXPECT_EQ(session.published(workspace.path() / "axes.inc").size(), 1u) << test.name;
        const auto lists = session.published(program);
        ASSERT_EQ(lists.size(), 1u) << test.name;
        ASSERT_EQ(lists[0].size(), 2u) << test.name;
        // The range covers the path between the quotes: #include, a space and the opening quote
        // take ten columns. size() counts bytes, which equal UTF-16 columns as long as the
        // temporary path is ASCII.
        const json directive = range(1, 10, 10 + static_cast<int>(system.size()));
        EXPECT_EQ(lists[0][0]["range"], directive);
        EXPECT_EQ(lists[0][0]["message"], "In " + system + ", line 2: Syntax error");
        EXPECT_EQ(lists[0][0]["relatedInformation"][0]["location"]["uri"], uri_from_path(program));
        EXPECT_EQ(lists[0][0]["relatedInformation"][0]["message"], "In " + system + ", line 2: did you mean 'good'?");
        // deeper.inc is reached through sys.inc, so its error lands on the same directive, the one
        // place in the user's file that leads to both.
        EXPECT_EQ(lists[0][1]["range"], directive);
        EXPECT_EQ(lists[0][1]["message"], "In " + deeper + ", line 1: Syntax error");
        // The note's replacement was for the word in the outside file, not for the directive.
        EXPECT_TRUE(session.response(session.last_id())["result"].empty()) << test.name;
    }
}

// The library starts as a workspace folder, so its error is first published under its own file.
// Once the folder is removed the file is an outside one, and the error must move to the including
// program.
TEST(Diagnostics, AFolderLeavingTheWorkspaceTakesItsFilesDiagnosticsToTheDirective) {
    TempDir workspace, library;
    const auto program = workspace.path() / "prog.hll";
    const std::string included = platform::utf8_from_path(library.path() / "lib.inc");
    library.write("lib.inc", "bad\n");
    const json library_folder = {{"uri", uri_from_path(library.path())}, {"name", "library"}};
    Session session;
    session.request("initialize", {{"workspaceFolders", json::array({{{"uri", uri_from_path(workspace.path())}, {"name", "cell"}},
                                                                      library_folder})}});
    session.notify("initialized").open(program, "#include \"" + included + "\"\n");
    // Has the first lists published while the library still belongs to the workspace; without it
    // there would be nothing to move.
    sync(session, program);
    session.notify("workspace/didChangeWorkspaceFolders",
                   {{"event", {{"added", json::array()}, {"removed", json::array({library_folder})}}}});
    sync(session, program);
    session.run();

    const auto in_library = session.published(library.path() / "lib.inc");
    ASSERT_EQ(in_library.size(), 2u);
    EXPECT_EQ(in_library[0].size(), 1u);
    // A client keeps a file's last list until a new one replaces it, so an empty list must be sent
    // or the error would show in both places.
    EXPECT_TRUE(in_library[1].empty());
    const auto own = session.published(program);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_TRUE(own[0].empty());
    ASSERT_EQ(own[1].size(), 1u);
    EXPECT_EQ(own[1][0]["message"], "In " + included + ", line 1: Syntax error");
}

TEST(Diagnostics, IncludeFileChangedOnDiskChecksTheProgramAgain) {
    TempDir dir;
    const auto program = dir.path() / "prog.hll";
    const auto include = dir.path() / "axes.inc";
    dir.write("axes.inc", "fine\n");
    // The file changes on disk right after the first check.
    FakeCheck check;
    // Wraps the fake check to rewrite the include file after each check has read it. The first
    // check thus sees "fine", and the disk already says "bad" when the second sync comes. The
    // lambda holds references, so check and dir must outlive the session.
    const Analyser check_then_edit = [&](std::string_view command_line, const platform::Environment& environment,
                                         const SourceOverlay& overlay) {
        CheckResult result = check(command_line, environment, overlay);
        dir.write("axes.inc", "bad\n");
        return result;
    };
    Session session(check_then_edit);
    session.initialize().open(program, "#include \"axes.inc\"\n");
    sync(session, program);
    sync(session, program);  // nothing told the server: no second check
    // Type 2 is the protocol's code for a changed file. This notification is what makes the
    // program stale, though the program's own text is the same.
    session.notify("workspace/didChangeWatchedFiles", {{"changes", json::array({{{"uri", uri_from_path(include)}, {"type", 2}}})}});
    sync(session, program);
    session.run();

    EXPECT_EQ(check.calls->size(), 2u);
    const auto lists = session.published(include);
    // The first check found nothing in the include file and sent no list for it, so the single
    // list comes from the second check.
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].size(), 1u);
}

TEST(Diagnostics, SettingsComeFromTheOptionsWithTheEnvironmentAsDefault) {
    TempDir dir;
    const auto program = dir.path() / "prog.hll";
    FakeCheck check;
    // Stands in for the process environment, so the result does not depend on the machine running
    // the test. Other names count as unset.
    Session session(check, [](const std::string& name) -> std::optional<std::string> {
        if (name == "ZR6_RESET_SIGNATURE") return "0x55";
        if (name == "ZR6_IOEXP") return "1";
        return std::nullopt;
    });
    // The options set ZR6_IOEXP to 3, which wins over the environment's 1, while the reset
    // signature is left to the environment and its text "0x55" is read as hexadecimal. The turbo
    // list names PROG.HLL and still applies to prog.hll, so case does not matter.
    session.initialize({}, {{"turbo", json::array({"PROG.HLL"})}, {"settings", {{"ZR6_IOEXP", 3}}}}).open(program, "x\n");
    session.run();

    ASSERT_EQ(check.calls->size(), 1u);
    EXPECT_EQ(check.calls->front().command_line, "prog.hll /turbo");
    EXPECT_EQ(check.calls->front().environment.settings.io_expansion_count, 3);
    EXPECT_EQ(check.calls->front().environment.settings.reset_signature, 0x55);
}

TEST(Diagnostics, SettingsChangedInTheEditorRecheckTheOpenPrograms) {
    TempDir dir;
    const auto program = dir.path() / "prog.hll";
    FakeCheck check;
    Session session(check);
    session.initialize().open(program, "x\n");
    sync(session, program);
    // Here the settings sit under a "vorn" key, where the initialization options carry them
    // directly. Turbo is true instead of a list of names, and prog.hll gets the switch without
    // being named.
    session.notify("workspace/didChangeConfiguration",
                   {{"settings", {{"vorn", {{"turbo", true}, {"settings", {{"ZR6_IOEXP", 2}}}}}}}});
    sync(session, program);
    session.notify("workspace/didChangeConfiguration", {{"settings", {{"other", {{"turbo", false}}}}}});  // not ours
    sync(session, program);
    session.run();

    // Three syncs but two checks: settings under another key must not make the program stale.
    ASSERT_EQ(check.calls->size(), 2u);
    EXPECT_EQ(check.calls->at(0).command_line, "prog.hll");
    EXPECT_EQ(check.calls->at(1).command_line, "prog.hll /turbo");
    EXPECT_EQ(check.calls->at(1).environment.settings.io_expansion_count, 2);
    EXPECT_EQ(session.published(program).size(), 2u);
}

TEST(Diagnostics, QuickFixReplacesTheWordTheNoteNames) {
    TempDir dir;
    const auto program = dir.path() / "prog.hll";
    Session session;
    session.initialize().open(program, "main:\n  bad\nend\n");
    // The range is empty, a cursor inside the word at column 3, and no diagnostics are passed
    // along. The server has to find the fix from its own results by the place alone.
    session.request("textDocument/codeAction", {{"textDocument", {{"uri", uri_from_path(program)}}},
                                                {"range", range(1, 3, 3)},
                                                {"context", {{"diagnostics", json::array()}}}});
    session.run();

    const json actions = session.response(session.last_id())["result"];
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0]["kind"], "quickfix");
    const json edit = actions[0]["edit"]["changes"][uri_from_path(program)][0];
    // The edit covers the whole word, columns 2 to 5, not the empty range that was asked about.
    EXPECT_EQ(edit["range"], range(1, 2, 5));
    EXPECT_EQ(edit["newText"], "good");
}

}  // namespace
}  // namespace vorn::lsp::testing
