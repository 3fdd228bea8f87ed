/*
 * Serves one child process with three threads: one writes the queued input, and the other two
 * gather standard output and standard error until their pipes end. The queue, the gathered text
 * and the flags are shared with the caller under one mutex, and a condition variable wakes whoever
 * waits on them. finish closes the input, waits for both outputs and then for the exit, and joins
 * the threads. What depends on the system is reached through child_system.
 */
#include "platform/child_process.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/child_process_system.h"

namespace vorn::platform {

std::unique_ptr<ChildProcess> ChildProcess::start(const ChildCommand& command, std::error_code& error) {
    const std::optional<SystemChild> child = child_system::spawn(command, error);
    if (!child) return nullptr;
    return std::unique_ptr<ChildProcess>(new ChildProcess(*child));
}

ChildProcess::ChildProcess(SystemChild child) : child_(child) {
    writer_ = std::thread([this] { write_queued_input(); });
    output_reader_ = std::thread([this] { read_into(child_.output, output_, output_ended_); });
    error_reader_ = std::thread([this] { read_into(child_.error, error_, error_ended_); });
}

// Destroying a std::thread that is still joinable calls std::terminate, so a child nobody finished
// is finished here, with no time allowed.
ChildProcess::~ChildProcess() {
    if (!finished_) finish(std::chrono::milliseconds(0));
}

void ChildProcess::write_input(std::string_view bytes) {
    std::lock_guard lock(mutex_);
    if (input_closed_) return;
    input_.append(bytes);
    changed_.notify_all();
}

void ChildProcess::close_input() {
    std::lock_guard lock(mutex_);
    input_closed_ = true;
    changed_.notify_all();
}

void ChildProcess::write_queued_input() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return !input_.empty() || input_closed_; });
        if (input_.empty()) break;  // closed, and everything queued is written
        const std::string bytes = std::move(input_);
        // A moved-from string has an unspecified value; the wait above relies on an empty queue.
        input_.clear();
        // The write can block on a full pipe. Holding the mutex meanwhile would stop the readers
        // from storing output, and a child waiting to write would then never get to read.
        lock.unlock();
        const bool taken = child_system::write_all(child_.input, bytes);
        lock.lock();
        if (!taken) {  // the child reads no more: what is queued or comes is dropped
            input_closed_ = true;
            input_.clear();
            break;
        }
    }
    lock.unlock();
    child_system::close_pipe(child_.input);
}

void ChildProcess::read_into(std::intptr_t pipe, std::string& text, bool& ended) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const std::size_t got = child_system::read_some(pipe, buffer.data(), buffer.size());
        std::lock_guard lock(mutex_);
        if (got == 0) {
            ended = true;
            changed_.notify_all();
            break;
        }
        text.append(buffer.data(), got);
        changed_.notify_all();
    }
    child_system::close_pipe(pipe);
}

bool ChildProcess::wait_for_output(const std::function<bool(std::string_view)>& done,
                                   std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // `done` runs with the mutex held, so it must not call back into methods that lock it, such as
    // standard_output.
    changed_.wait_for(lock, timeout, [&] { return done(output_) || output_ended_; });
    return done(output_);
}

std::string ChildProcess::standard_output() const {
    std::lock_guard lock(mutex_);
    return output_;
}

ChildOutcome ChildProcess::finish(std::chrono::milliseconds timeout) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + timeout;
    close_input();
    bool outputs_ended;
    {
        std::unique_lock lock(mutex_);
        outputs_ended = changed_.wait_until(lock, deadline, [&] { return output_ended_ && error_ended_; });
    }
    // One deadline covers both waits: with a timeout of 2000 ms and outputs that end after 1500
    // ms, about 500 ms remain for the exit.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    std::optional<int> status;
    if (outputs_ended) status = child_system::wait_for_exit(child_.process, std::max(left, std::chrono::milliseconds(0)));
    ChildOutcome outcome;
    if (!status) {
        outcome.timed_out = true;
        child_system::terminate(child_.process);
    }
    // After the joins no other thread touches the texts, so they are moved out below without the
    // lock.
    writer_.join();
    output_reader_.join();
    error_reader_.join();
    if (!status) status = child_system::wait_for_exit(child_.process, std::chrono::minutes(1));
    finished_ = true;
    outcome.exit_status = status.value_or(ChildOutcome::child_not_started);
    outcome.standard_output = std::move(output_);
    outcome.standard_error = std::move(error_);
    return outcome;
}

ChildOutcome run_child(const ChildCommand& command, std::string_view input, std::chrono::milliseconds timeout) {
    ChildOutcome outcome;
    const std::unique_ptr<ChildProcess> child = ChildProcess::start(command, outcome.start_error);
    if (!child) return outcome;
    child->write_input(input);
    return child->finish(timeout);
}

}  // namespace vorn::platform
