/*
 * Starts and serves a child with fork and execve. spawn prepares the arguments, environment and
 * limits, opens three pipes for the standard streams and a fourth for reporting, and forks;
 * become_child then sets up the streams, directory and limits and turns into the program. The
 * fourth pipe tells the parent whether that worked: an error number means failure, an end without
 * data means the program runs. The remaining functions read, write, kill and wait on the
 * descriptors and process id that spawn returns.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/child_process.h"
#include "platform/child_process_system.h"

extern char** environ;

namespace vorn::platform {
namespace {

// Reads errno, so it has to come before any cleanup call that may change it.
std::error_code last_error() { return {errno, std::generic_category()}; }

int resource_of(ChildLimit limit) {
    switch (limit) {
        case ChildLimit::file_size: return RLIMIT_FSIZE;
        case ChildLimit::address_space: return RLIMIT_AS;
    }
    return RLIMIT_FSIZE;
}

// This process's environment with the command's variables set over it.
std::vector<std::string> environment_of(const ChildCommand& command) {
    std::vector<std::string> entries;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        // An inherited entry is left out when the command sets the same name, so the name does not
        // appear twice: with LANG among the variables, an inherited "LANG=C" is skipped and the
        // new entry is added below.
        if (!command.variables.contains(std::string(text.substr(0, text.find('='))))) entries.emplace_back(text);
    }
    for (const auto& [name, value] : command.variables) entries.push_back(name + "=" + value);
    return entries;
}

// The texts as exec takes them: pointers ending in a null pointer.
std::vector<char*> exec_list(std::vector<std::string>& texts) {
    // The pointers lead into the strings of `texts`, which must stay alive and unchanged for as
    // long as the list is used.
    std::vector<char*> list;
    for (std::string& text : texts) list.push_back(text.data());
    list.push_back(nullptr);
    return list;
}

// The descriptors a spawn opens, closed again on every path that does not hand them on.
struct Pipe {
    int read = -1, write = -1;
    bool open() {
        int ends[2];
        // With O_CLOEXEC these descriptors vanish at exec, while the copies dup2 makes for the
        // standard streams do not carry the flag and stay. Otherwise the program would hold the
        // write end of its own input and never see that input end.
        if (::pipe2(ends, O_CLOEXEC) != 0) return false;
        read = ends[0];
        write = ends[1];
        return true;
    }
    void close() {
        // An end set to -1 is skipped, so close can be repeated and leaves alone what was handed
        // on.
        for (int* end : {&read, &write})
            if (*end >= 0) ::close(std::exchange(*end, -1));
    }
};

// In the child between fork and exec: only calls that are safe there. An error
// goes to the parent through `report`, which closes when exec succeeds.
[[noreturn]] void become_child(const Pipe& input, const Pipe& output, const Pipe& error, const Pipe& report,
                               const char* directory, const std::vector<std::pair<int, rlim_t>>& limits,
                               const char* program, char* const* arguments, char* const* environment) {
    int failure = 0;
    // The steps stop at the first failure, whose errno is kept. An empty directory means no
    // change; otherwise a relative program path is looked up from the new directory, since execve
    // comes later.
    if (::dup2(input.read, STDIN_FILENO) < 0 || ::dup2(output.write, STDOUT_FILENO) < 0 ||
        ::dup2(error.write, STDERR_FILENO) < 0 || (*directory && ::chdir(directory) != 0)) {
        failure = errno;
    }
    for (const auto& [resource, value] : limits) {
        // The value becomes both the soft and the hard limit, so an unprivileged child cannot
        // raise it again.
        const rlimit limit{value, value};
        if (!failure && ::setrlimit(resource, &limit) != 0) failure = errno;
    }
    if (!failure) {
        ::execve(program, arguments, environment);
        failure = errno;
    }
    // Reached only when a step failed. _exit leaves without running the exit handlers or flushing
    // the stdio buffers copied from the parent, which would otherwise write the parent's pending
    // output twice.
    [[maybe_unused]] const ssize_t reported = ::write(report.write, &failure, sizeof failure);
    ::_exit(127);
}

}  // namespace

bool offers_child_limit(ChildLimit) { return true; }

std::string_view console_line_end() { return "\n"; }

// For example, 300 is seen as 44 and 256 as 0.
int exit_status_seen_for(int returned) { return returned & 0xFF; }

namespace child_system {

std::optional<SystemChild> spawn(const ChildCommand& command, std::error_code& error) {
    // Everything the child needs is made before the fork.
    std::string program = command.program.native();
    std::vector<std::string> arguments{program};
    arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
    std::vector<std::string> variables = environment_of(command);
    const std::vector<char*> argument_list = exec_list(arguments), variable_list = exec_list(variables);
    std::vector<std::pair<int, rlim_t>> limits;
    for (const auto& [limit, value] : command.limits) limits.emplace_back(resource_of(limit), static_cast<rlim_t>(value));
    const std::string directory = command.working_directory.native();

    Pipe input, output, errors, report;
    const auto close_all = [&] {
        for (Pipe* pipe : {&input, &output, &errors, &report}) pipe->close();
    };
    if (!input.open() || !output.open() || !errors.open() || !report.open()) {
        error = last_error();
        close_all();
        return std::nullopt;
    }
    // Only the calling thread exists in the child, and a lock another thread held at this moment,
    // such as the allocator's, would stay locked there. That is why become_child gets ready-made
    // pointers and allocates nothing.
    const pid_t child = ::fork();
    if (child < 0) {
        error = last_error();
        close_all();
        return std::nullopt;
    }
    if (child == 0)
        become_child(input, output, errors, report, directory.c_str(), limits, program.c_str(), argument_list.data(),
                     variable_list.data());

    ::close(std::exchange(report.write, -1));
    int failure = 0;
    ssize_t got;
    // Waits until the child's write end closes. The parent's own copy was closed just above; while
    // it stayed open, a successful exec would never show as an end of the pipe.
    do got = ::read(report.read, &failure, sizeof failure);
    while (got < 0 && errno == EINTR);
    if (got == sizeof failure) {  // the child did not reach the program
        // Collecting the status keeps the failed child from remaining as a zombie.
        int status;
        ::waitpid(child, &status, 0);
        error = {failure, std::generic_category()};
        close_all();
        return std::nullopt;
    }
    SystemChild started{.process = child, .input = input.write, .output = output.read, .error = errors.read};
    // close_all now closes just the child's ends and the report pipe. The parent must not keep the
    // write ends of the outputs, or its readers would never see them end.
    input.write = output.read = errors.read = -1;  // handed on
    close_all();
    return started;
}

std::size_t read_some(std::intptr_t pipe, char* buffer, std::size_t size) {
    ssize_t got;
    do got = ::read(static_cast<int>(pipe), buffer, size);
    while (got < 0 && errno == EINTR);
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

// A write to a pipe the child has closed raises SIGPIPE, which would end this
// process: it is blocked on this thread for the write, and one it raised is
// taken before the thread's mask is restored.
bool write_all(std::intptr_t pipe, std::string_view bytes) {
    sigset_t pipe_signal, previous;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
    bool taken = true;
    while (!bytes.empty()) {
        const ssize_t put = ::write(static_cast<int>(pipe), bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            taken = false;
            break;
        }
        // A write may take only part: if 65536 of 100000 bytes are taken, the loop goes on with
        // the other 34464.
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    if (!taken) {
        // A zero time makes this a poll, so it returns at once even if the write failed for
        // another reason and no signal is pending.
        const timespec no_wait{};
        sigtimedwait(&pipe_signal, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return taken;
}

void close_pipe(std::intptr_t pipe) { ::close(static_cast<int>(pipe)); }

void terminate(std::intptr_t process) { ::kill(static_cast<pid_t>(process), SIGKILL); }

std::optional<int> wait_for_exit(std::intptr_t process, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        // WNOHANG makes the check return at once, so the deadline can be kept by polling each
        // millisecond; a timeout of 0 still checks once. A status can be collected only once,
        // after which the process id must not be used again.
        const pid_t ended = ::waitpid(static_cast<pid_t>(process), &status, WNOHANG);
        if (ended < 0 && errno != EINTR) return std::nullopt;
        // A child ended by SIGKILL, signal 9, gives 137.
        if (ended > 0) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace child_system
}  // namespace vorn::platform
