// The protocol's life cycle and its answers to messages that are wrong.
#include <gtest/gtest.h>

#include "lsp/framing.h"
#include "session.h"
#include "support/temp_dir.h"

namespace vorn::lsp::testing {
namespace {

using vorn::testing::TempDir;

// The capabilities are read from the answer to id 1, the initialize request, which is the
// session's first.
TEST(Protocol, InitializeAnnouncesIncrementalSyncAndEveryFeature) {
    Session session;
    session.initialize();
    session.run();
    const json capabilities = session.response(1)["result"]["capabilities"];
    // 2 is the protocol's incremental sync: a change may carry just the range it replaces, not the
    // whole text.
    EXPECT_EQ(capabilities["textDocumentSync"]["change"], 2);
    EXPECT_EQ(capabilities["textDocumentSync"]["openClose"], true);
    EXPECT_EQ(capabilities["positionEncoding"], "utf-16");
    // Only the presence of each provider is checked, so its value may be a plain true or an object
    // of options.
    for (const char* provider : {"hoverProvider", "definitionProvider", "documentSymbolProvider", "referencesProvider",
                                 "completionProvider", "signatureHelpProvider", "codeActionProvider", "renameProvider",
                                 "documentHighlightProvider", "documentLinkProvider", "foldingRangeProvider", "documentFormattingProvider",
                                 "documentRangeFormattingProvider",
                                 "workspaceSymbolProvider"})
        EXPECT_TRUE(capabilities.contains(provider)) << provider;
    EXPECT_EQ(capabilities["workspace"]["workspaceFolders"]["changeNotifications"], true);
}

// Each exchange ends with one request whose error code is checked.
TEST(Protocol, WrongMessagesGetTheProtocolsErrors) {
    // `initialize` tells whether the handshake comes before the body. The first case leaves it out
    // to reach the error for a server that is not initialized.
    struct Case {
        const char* name;
        bool initialize;
        std::string body;
        int code;
    };
    // The codes are -32002 server not initialized, -32601 method not found, -32602 invalid params
    // and -32600 invalid request. A second initialize counts as invalid params here, not as an
    // invalid request.
    const Case cases[] = {
        {"request before initialize", false, R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":{}})", -32002},
        {"unknown method", true, R"({"jsonrpc":"2.0","id":7,"method":"textDocument/frobnicate","params":{}})", -32601},
        {"parameters of the wrong shape", true, R"({"jsonrpc":"2.0","id":7,"method":"textDocument/hover","params":{"position":3}})", -32602},
        {"method not a string", true, R"({"jsonrpc":"2.0","id":7,"method":12})", -32600},
        {"initialize twice", true, R"({"jsonrpc":"2.0","id":7,"method":"initialize","params":{}})", -32602},
    };
    for (const Case& test : cases) {
        Session session;
        if (test.initialize) session.initialize();
        // The body goes out as written, with its own id 7, so the answer is looked up under 7 and
        // not under the session's last id.
        session.raw(frame(test.body)).run();
        EXPECT_EQ(session.response(7)["error"]["code"], test.code) << test.name;
    }
}

// Clients send null parameters for a request that takes none: shutdown is carried out.
TEST(Protocol, NullParamsStandForNone) {
    Session session;
    session.initialize().raw(frame(R"({"jsonrpc":"2.0","id":7,"method":"shutdown","params":null})"));
    session.notify("exit").run();
    EXPECT_TRUE(session.response(7).contains("result"));
    // Status 0 needs a shutdown that was carried out before exit, so this catches a server that
    // answers the request without acting on it.
    EXPECT_EQ(session.status, 0);
}

// JSON-RPC 2.0's invalid request: answered under the message's id when it is
// one, else under null; nothing of the message is carried out.
TEST(Protocol, MessagesThatAreNoRequestGetInvalidRequest) {
    struct Case {
        const char* name;
        std::string body;
        json id;
    };
    // Each body but the one without a method asks for shutdown, so carrying it out by mistake
    // would change the answer to the request that follows. The batch has an id only inside its
    // array, and so is answered under null.
    const Case cases[] = {
        {"an object id", R"({"jsonrpc":"2.0","id":{},"method":"shutdown"})", nullptr},
        {"an array id", R"({"jsonrpc":"2.0","id":[7],"method":"shutdown"})", nullptr},
        {"a fraction id", R"({"jsonrpc":"2.0","id":7.5,"method":"shutdown"})", nullptr},
        {"a boolean id", R"({"jsonrpc":"2.0","id":true,"method":"shutdown"})", nullptr},
        {"no version", R"({"id":7,"method":"shutdown"})", 7},
        {"another version", R"({"jsonrpc":"1.0","id":7,"method":"shutdown"})", 7},
        {"params a number", R"({"jsonrpc":"2.0","id":7,"method":"shutdown","params":3})", 7},
        {"neither method nor result", R"({"jsonrpc":"2.0","id":7})", 7},
        {"a batch", R"([{"jsonrpc":"2.0","id":7,"method":"shutdown"}])", nullptr},
    };
    for (const Case& test : cases) {
        Session session;
        session.initialize().raw(frame(test.body)).request("textDocument/frobnicate");
        session.run();
        // Exactly three messages: the answer to initialize, the error for the body, and the answer
        // to the unknown method. An extra or missing answer would shift the indexes used below.
        ASSERT_EQ(session.messages.size(), 3u) << test.name;
        EXPECT_EQ(session.messages[1]["error"]["code"], -32600) << test.name;
        EXPECT_EQ(session.messages[1]["id"], test.id) << test.name;
        // Not shut down: the next request is still looked up.
        EXPECT_EQ(session.messages[2]["error"]["code"], -32601) << test.name;
    }
}

// Lines and characters are the protocol's unsigned 32-bit integers, below 2^31.
TEST(Protocol, PositionsThatAreNoUnsignedIntegersGetInvalidParams) {
    TempDir dir;
    const auto program = dir.path() / "prog.hll";
    // In order: a fraction, a negative number, 2^40, which does not fit in 32 bits, 2^31, the
    // first value past the allowed range, a string, and a position without its character.
    const json bad_positions[] = {
        {{"line", 1.5}, {"character", 0}},          {{"line", 0}, {"character", -1}},
        {{"line", int64_t{1} << 40}, {"character", 0}}, {{"line", 0}, {"character", int64_t{1} << 31}},
        {{"line", "0"}, {"character", 0}},          {{"line", 0}},
    };
    for (const json& bad : bad_positions) {
        Session session;
        session.initialize().open(program, "main:\nend\n");
        // Starts from valid parameters and replaces the position alone, so the error can come from
        // nothing else.
        json hover = text_position(program, 0, 0);
        hover["position"] = bad;
        session.request("textDocument/hover", hover);
        // Here the bad position is the end of a range whose start is valid, so both ends have to
        // be checked.
        session.request("textDocument/codeAction", {{"textDocument", {{"uri", uri_from_path(program)}}},
                                                    {"range", {{"start", position(0, 0)}, {"end", bad}}},
                                                    {"context", {{"diagnostics", json::array()}}}});
        // A valid request after the two refused ones: the session still answers, and the document
        // is still open.
        session.request("textDocument/hover", text_position(program, 0, 0));
        session.run();
        // The three requests are the last ones sent, so their ids are last_id() - 2, last_id() - 1
        // and last_id().
        EXPECT_EQ(session.response(session.last_id() - 2)["error"]["code"], -32602) << bad;
        EXPECT_EQ(session.response(session.last_id() - 1)["error"]["code"], -32602) << bad;
        EXPECT_TRUE(session.response(session.last_id()).contains("result")) << bad;
    }
}

// The first body stops in the middle of an object and the second is not UTF-8. Both are framed
// correctly, so the fault is in the JSON alone and each gets -32700.
TEST(Protocol, MalformedJsonGetsAParseErrorAndTheSessionGoesOn) {
    Session session;
    session.initialize().raw(frame("{\"jsonrpc\": \"2.0\", \"id\": ")).raw(frame("\xff\xfe")).request("shutdown");
    session.run();
    ASSERT_GE(session.messages.size(), 3u);
    EXPECT_EQ(session.messages[1]["error"]["code"], -32700);
    // The text breaks off after "id", so there is no id to answer under, and JSON-RPC asks for
    // null.
    EXPECT_TRUE(session.messages[1]["id"].is_null());
    EXPECT_EQ(session.messages[2]["error"]["code"], -32700);
    EXPECT_TRUE(session.response(session.last_id()).contains("result"));
}

// A line break stands between the damaged bytes and the next frame. Only the answer to shutdown is
// checked, so the test leaves open whether the damage itself is reported.
TEST(Protocol, BadFramingIsSkipped) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"no Content-Length", "Content-Type: x\r\n\r\n{}"},
        {"length not a number", "Content-Length: twelve\r\n\r\n"},
        {"length beyond the limit", "Content-Length: 99999999999999999999\r\n\r\n"},
        {"blank lines only", "\r\n\r\n\n"},
    };
    for (const Case& test : cases) {
        Session session;
        session.initialize().raw(test.bytes).raw("\r\n").request("shutdown");
        session.run();
        EXPECT_TRUE(session.response(session.last_id()).contains("result")) << test.name;
    }
}

// Each damaged frame is followed, glued to it, by shutdown and exit: both are
// read and carried out.
TEST(Protocol, AfterABadFrameTheNextIsAnswered) {
    const std::string above_limit = std::to_string(max_content_length + 1);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // In the last case the next header continues the same line, after the 12. The value is then no
    // number, and the new header has to be found inside that line, not at the start of one.
    const Case cases[] = {
        {"no Content-Length", "Content-Type: x\r\n\r\n{\"jsonrpc\":\"2.0\"}"},
        {"length not a number", "Content-Length: twelve\r\n\r\n{\"jsonrpc\":\"2.0\"}"},
        {"negative length", "Content-Length: -20\r\n\r\n{\"jsonrpc\":\"2.0\",\"id\":3}"},
        {"length beyond the limit", "Content-Length: " + above_limit + "\r\n\r\n{\"jsonrpc\":\"2.0\"}"},
        {"length beyond any number", "Content-Length: 99999999999999999999\r\n\r\n"},
        {"length glued to the next header", "Content-Length: 12"},
    };
    for (const Case& test : cases) {
        Session session;
        session.initialize().raw(test.bytes).request("shutdown").notify("exit");
        session.run();
        EXPECT_TRUE(session.response(session.last_id()).contains("result")) << test.name;
        // The answer shows that shutdown was read. Status 0 also needs the exit frame behind it,
        // so reading stayed in step for two frames.
        EXPECT_EQ(session.status, 0) << test.name;
    }
}

// The header promises 500 bytes and only a few follow. The server must not wait for or act on the
// partial body. It ends with status 1, since no shutdown came.
TEST(Protocol, InputThatEndsInsideAMessageEndsTheSession) {
    Session session;
    session.initialize().raw("Content-Length: 500\r\n\r\n{\"jsonrpc\"");
    session.run();
    EXPECT_EQ(session.status, 1);
}

// Of the four combinations only shutdown followed by exit gives 0. Input that ends without exit
// gives 1, even after shutdown.
TEST(Protocol, ExitStatusTellsWhetherShutdownCameFirst) {
    struct Case {
        const char* name;
        bool shutdown;
        bool exit;
        int status;
    };
    for (const Case test : {Case{"shutdown, exit", true, true, 0}, Case{"exit alone", false, true, 1},
                            Case{"input ends", false, false, 1}, Case{"shutdown, input ends", true, false, 1}}) {
        Session session;
        session.initialize();
        if (test.shutdown) session.request("shutdown");
        // This shutdown gets the session's newest id, so last_id() below names it and not the
        // earlier shutdown. A null answer shows that it was not read.
        if (test.exit) session.notify("exit").request("shutdown");  // nothing after exit is read
        session.run();
        EXPECT_EQ(session.status, test.status) << test.name;
        if (test.exit) {
            EXPECT_TRUE(session.response(session.last_id()).is_null()) << test.name;
        }
    }
}

TEST(Protocol, RequestsAfterShutdownAreRefused) {
    Session session;
    session.initialize().request("shutdown").request("textDocument/hover", json::object());
    session.run();
    // After shutdown a request gets -32600, invalid request, whatever its method.
    EXPECT_EQ(session.response(session.last_id())["error"]["code"], -32600);
}

}  // namespace
}  // namespace vorn::lsp::testing
