// Programs started as child processes, their standard input, output and error
// through pipes: the tests run the built programs this way. The pipes are
// served by threads of their own, so a child that writes much before it reads,
// or reads before it writes, never waits on its parent.
#pragma once

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace vorn::platform {

// Limits a child can be started under, where the system offers them.
enum class ChildLimit {
    file_size,      // bytes a file may grow to: a write beyond it fails with "File too large"
    address_space,  // bytes of memory the child may map: an allocation beyond it fails
};

// Whether this system can start a child under the limit.
bool offers_child_limit(ChildLimit limit);

struct ChildCommand {
    std::filesystem::path program;
    std::vector<std::string> arguments;            // after the program's own name, UTF-8
    std::filesystem::path working_directory;       // empty: this process's
    std::map<std::string, std::string> variables;  // set in the child's environment, over this process's
    std::map<ChildLimit, std::uint64_t> limits;    // only those offers_child_limit grants
};

// The exit status a parent reads for a child whose main returns `returned`:
// on Windows the whole 32-bit exit code (-1 is 0xFFFFFFFF), elsewhere its low
// 8 bits (-1 is 255).
int exit_status_seen_for(int returned);

// The line end in what a program writes to its standard output and error, as
// a parent reads it: the platform's, "\r\n" on Windows and "\n" elsewhere.
std::string_view console_line_end();

struct ChildOutcome {
    std::error_code start_error;  // why the child could not be started
    int exit_status = child_not_started;  // as exit_status_seen_for gives it; 128 + the signal for a child a signal ended
    bool timed_out = false;   // the child did not end in time and was ended
    std::string standard_output, standard_error;

    static constexpr int child_not_started = INT_MIN;  // no program's exit status
};

// The system's side of a child: its process and the parent's ends of its three pipes.
struct SystemChild {
    std::intptr_t process = -1;
    std::intptr_t input = -1, output = -1, error = -1;
};

class ChildProcess {
public:
    // Starts the command; nothing when it cannot be started, and `error` says why.
    static std::unique_ptr<ChildProcess> start(const ChildCommand& command, std::error_code& error);
    // A child still running is ended.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Queues bytes for the child's standard input; they are written as it reads.
    void write_input(std::string_view bytes);
    // The child's standard input ends once the queued bytes are written.
    void close_input();

    // Waits until `done` holds for the standard output so far, or the output
    // ends, or `timeout` passes; whether `done` held.
    bool wait_for_output(const std::function<bool(std::string_view output)>& done, std::chrono::milliseconds timeout);
    // The standard output so far.
    std::string standard_output() const;

    // Ends the input and waits for the child to end; a child not ended within
    // `timeout` is ended and reported as timed out.
    ChildOutcome finish(std::chrono::milliseconds timeout);

private:
    explicit ChildProcess(SystemChild child);
    void write_queued_input();
    void read_into(std::intptr_t pipe, std::string& text, bool& ended);
    void end_child();

    SystemChild child_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::string input_;  // queued, not yet written
    bool input_closed_ = false;
    std::string output_, error_;
    bool output_ended_ = false, error_ended_ = false;
    bool finished_ = false;
    std::thread writer_, output_reader_, error_reader_;
};

// Runs the command to its end with `input` as its standard input.
ChildOutcome run_child(const ChildCommand& command, std::string_view input = {},
                       std::chrono::milliseconds timeout = std::chrono::minutes(2));

}  // namespace vorn::platform
