/*
 * Starts and serves a child with CreateProcessW. spawn opens three pipes, names the child's ends
 * in a handle list so that it inherits nothing else, and passes one command line and one
 * environment block, both built as UTF-16 text by the helpers above it. The parent's pipe ends and
 * the process handle go back to the caller as integers, which the remaining functions turn into
 * handles again. wait_for_exit closes the process handle once the process has ended, so it comes
 * last.
 */
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/child_process.h"
#include "platform/child_process_system.h"
#include "platform/path_names.h"

namespace vorn::platform {
namespace {

// Must be called before any cleanup that could replace the thread's last error.
std::error_code last_error() { return {static_cast<int>(GetLastError()), std::system_category()}; }

HANDLE handle_of(std::intptr_t value) { return reinterpret_cast<HANDLE>(value); }
std::intptr_t value_of(HANDLE handle) { return reinterpret_cast<std::intptr_t>(handle); }

std::wstring wide(std::string_view utf8) { return path_from_utf8(utf8).native(); }

// An argument as the C runtime's rules (those of CommandLineToArgvW) read it
// back: quoted when empty or holding a blank, a tab, a line end or a quote;
// inside the quotes, the backslashes before a quote or the closing quote doubled.
std::wstring quoted_argument(std::wstring_view argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring_view::npos)
        return std::wstring(argument);
    std::wstring text = L"\"";
    // Counts the run of backslashes not yet written, because how many to write depends on the
    // character that follows.
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Before a quote, the run is doubled and one more backslash escapes the quote: one
        // backslash and a quote become three backslashes and a quote. Before another character the
        // run is written as it is.
        text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        text.push_back(c);
    }
    // The closing quote follows, so a trailing run is doubled; a single backslash at the end
    // becomes two and does not escape that quote.
    text.append(2 * backslashes, L'\\');
    text.push_back(L'"');
    return text;
}

// The program's name is read up to its closing quote, without escapes; a path holds no quote.
std::wstring command_line_of(const ChildCommand& command) {
    std::wstring line = L"\"" + command.program.native() + L"\"";
    for (const std::string& argument : command.arguments) line += L" " + quoted_argument(wide(argument));
    return line;
}

// This process's environment block with the command's variables set over it
// (names compared ignoring case, as the system does).
std::wstring environment_block_of(const ChildCommand& command) {
    std::vector<std::wstring> overrides;
    for (const auto& [name, value] : command.variables) overrides.push_back(wide(name));
    std::wstring block;
    if (wchar_t* strings = GetEnvironmentStringsW()) {
        // The block is a row of null-terminated strings ended by an empty one, so each step skips
        // the text and its null.
        for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
            const std::wstring_view text(entry);
            const std::wstring_view name = text.substr(0, text.find(L'=', 1));  // "=C:=C:\..." names begin with '='
            bool replaced = false;
            // A variable PATH from the command therefore replaces an inherited "Path" instead of
            // standing beside it.
            for (const std::wstring& other : overrides)
                replaced |= CompareStringOrdinal(name.data(), static_cast<int>(name.size()), other.data(),
                                                 static_cast<int>(other.size()), TRUE) == CSTR_EQUAL;
            if (!replaced) block.append(text).push_back(L'\0');
        }
        FreeEnvironmentStringsW(strings);
    }
    for (const auto& [name, value] : command.variables) block.append(wide(name + "=" + value)).push_back(L'\0');
    // The extra null is the empty string that ends the block.
    block.push_back(L'\0');
    return block;
}

// A pipe whose child end alone is inherited.
struct Pipe {
    HANDLE read = nullptr, write = nullptr;
    bool open(bool child_reads) {
        SECURITY_ATTRIBUTES inheritable{.nLength = sizeof(SECURITY_ATTRIBUTES), .bInheritHandle = TRUE};
        // Both ends start out inheritable, and the parent's end then loses the flag. If the child
        // held the write end of its own input, that input would not end when the parent closes its
        // copy.
        if (!CreatePipe(&read, &write, &inheritable, 0)) return false;
        return SetHandleInformation(child_reads ? write : read, HANDLE_FLAG_INHERIT, 0);
    }
    void close() {
        for (HANDLE* end : {&read, &write})
            if (*end) CloseHandle(std::exchange(*end, nullptr));
    }
};

}  // namespace

// No limit is offered here, so spawn does not look at command.limits.
bool offers_child_limit(ChildLimit) { return false; }

std::string_view console_line_end() { return "\r\n"; }

// The value survives the way through the unsigned exit code: -1 is stored as 0xFFFFFFFF, and
// wait_for_exit casts it back to -1.
int exit_status_seen_for(int returned) { return returned; }

namespace child_system {

std::optional<SystemChild> spawn(const ChildCommand& command, std::error_code& error) {
    Pipe input, output, errors;
    const auto close_all = [&] {
        for (Pipe* pipe : {&input, &output, &errors}) pipe->close();
    };
    if (!input.open(true) || !output.open(false) || !errors.open(false)) {
        error = last_error();
        close_all();
        return std::nullopt;
    }
    // Only the child's three ends are handed to it, whatever else this process
    // has open for inheriting at the moment.
    HANDLE inherited[] = {input.read, output.write, errors.write};
    SIZE_T list_size = 0;
    // This first call is expected to fail; it only stores the number of bytes the list needs.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &list_size);
    // The list lives in this buffer and refers to `inherited` by pointer, so both must last until
    // the process is created.
    std::vector<char> list_storage(list_size);
    const auto list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_storage.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &list_size) ||
        !UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited, sizeof inherited, nullptr,
                                   nullptr)) {
        error = last_error();
        close_all();
        return std::nullopt;
    }
    STARTUPINFOEXW startup{};
    // The size is that of the extended structure, matching EXTENDED_STARTUPINFO_PRESENT below;
    // without that flag the attribute list would not be used.
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input.read;
    startup.StartupInfo.hStdOutput = output.write;
    startup.StartupInfo.hStdError = errors.write;
    startup.lpAttributeList = list;

    // CreateProcessW may write into the command line, so it gets a modifiable string of its own.
    std::wstring line = command_line_of(command);
    std::wstring environment = environment_block_of(command);
    const std::wstring directory = command.working_directory.native();
    PROCESS_INFORMATION process{};
    // Inheritance has to be switched on (TRUE) for the handle list to work; the list then narrows
    // it to the three ends. CREATE_UNICODE_ENVIRONMENT tells the system that the block is UTF-16.
    const BOOL started = CreateProcessW(command.program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT | CREATE_NO_WINDOW,
                                        environment.data(), directory.empty() ? nullptr : directory.c_str(),
                                        &startup.StartupInfo, &process);
    // Taken before the list is deleted, as that call could change the last error.
    if (!started) error = last_error();
    DeleteProcThreadAttributeList(list);
    if (!started) {
        close_all();
        return std::nullopt;
    }
    // Only the process handle is used later; closing the thread's handle does not affect the
    // running thread.
    CloseHandle(process.hThread);
    SystemChild child{.process = value_of(process.hProcess), .input = value_of(input.write),
                      .output = value_of(output.read), .error = value_of(errors.read)};
    // The nulls keep these three from close_all, which closes the child's ends. With a write end
    // still open here, the output readers would wait for ever instead of getting a broken pipe.
    input.write = output.read = errors.read = nullptr;  // handed on
    close_all();
    return child;
}

std::size_t read_some(std::intptr_t pipe, char* buffer, std::size_t size) {
    DWORD got = 0;
    if (!ReadFile(handle_of(pipe), buffer, static_cast<DWORD>(size), &got, nullptr)) return 0;  // the end: broken pipe
    return got;
}

bool write_all(std::intptr_t pipe, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD put = 0;
        if (!WriteFile(handle_of(pipe), bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr) || put == 0)
            return false;
        bytes.remove_prefix(put);
    }
    return true;
}

void close_pipe(std::intptr_t pipe) { CloseHandle(handle_of(pipe)); }

// Termination is only requested and may still be under way on return, so the caller waits for the
// exit afterwards. The child's exit code becomes 1.
void terminate(std::intptr_t process) { TerminateProcess(handle_of(process), 1); }

std::optional<int> wait_for_exit(std::intptr_t process, std::chrono::milliseconds timeout) {
    // On a timeout the handle stays open, so the caller can still terminate the process and wait
    // again.
    if (WaitForSingleObject(handle_of(process), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    const bool known = GetExitCodeProcess(handle_of(process), &code);
    CloseHandle(handle_of(process));
    if (!known) return std::nullopt;
    return static_cast<int>(code);
}

}  // namespace child_system
}  // namespace vorn::platform
