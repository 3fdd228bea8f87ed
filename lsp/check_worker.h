// Runs the workspace's rounds of checks on a thread of its own, one round at a
// time, so that the server's thread goes on answering from the last results
// and taking the client's messages while a check is in progress.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "check_cancellation.h"
#include "workspace.h"

namespace vorn::lsp {

class CheckWorker {
public:
    // `finished` is called on the worker's thread after each round.
    explicit CheckWorker(std::function<void()> finished);
    // Waits for the round in progress, which a cancellation may cut short.
    ~CheckWorker();
    CheckWorker(const CheckWorker&) = delete;
    CheckWorker& operator=(const CheckWorker&) = delete;

    // Starts a round when none is out; given a cancellation, a newer message may stop it.
    void start(CheckRound round, CheckCancellation* cancellation);
    // Whether a round was started and not taken back yet.
    bool busy() const;
    // The round once it has come to an end; none while it runs or when none is out.
    std::optional<CheckRound> take_finished();
    // The round out, waiting for it to come to an end; none when none is out.
    std::optional<CheckRound> wait();

private:
    void work();

    std::function<void()> finished_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<CheckRound> round_;                // out: started and not taken back
    CheckCancellation* cancellation_ = nullptr;
    bool running_ = false;
    bool quitting_ = false;
    std::thread thread_;  // last: it starts once the members above are made
};

}  // namespace vorn::lsp
