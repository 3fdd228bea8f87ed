/*
 * Runs one job on its own thread and keeps its error code for wait, which joins the thread before
 * reading it.
 */
#include "platform/emptying_beside.h"

#include "platform/threads.h"

namespace vorn::platform {

EmptyingBeside::EmptyingBeside(std::function<std::error_code()> emptying)
    : outcome_(std::make_unique<std::error_code>()) {
    try {
        // The thread holds the heap address, not this, so the object may be moved meanwhile.
        thread_ = std::thread([outcome = outcome_.get(), emptying] { *outcome = emptying(); });
    } catch (const std::system_error&) {
        *outcome_ = emptying();  // the system has no thread to spare: emptied at once
        return;
    }
    run_apart_from_this_thread(thread_);
}

EmptyingBeside& EmptyingBeside::operator=(EmptyingBeside&& other) noexcept {
    // Joined first: the old thread still writes to the old outcome_, and assigning over a joinable
    // std::thread ends the program.
    if (this != &other) {
        (void)wait();
        outcome_ = std::move(other.outcome_);
        thread_ = std::move(other.thread_);
    }
    return *this;
}

std::error_code EmptyingBeside::wait() {
    if (thread_.joinable()) thread_.join();
    return outcome_ ? *outcome_ : std::error_code{};
}

}  // namespace vorn::platform
