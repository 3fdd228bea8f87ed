#include "check_worker.h"

#include <utility>

namespace vorn::lsp {

CheckWorker::CheckWorker(std::function<void()> finished) : finished_(std::move(finished)), thread_([this] { work(); }) {}

CheckWorker::~CheckWorker() {
    {
        const std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void CheckWorker::start(CheckRound round, CheckCancellation* cancellation) {
    {
        const std::lock_guard lock(mutex_);
        if (round_) return;
        round_ = std::move(round);
        cancellation_ = cancellation;
        running_ = true;
    }
    changed_.notify_all();
}

bool CheckWorker::busy() const {
    const std::lock_guard lock(mutex_);
    return round_.has_value();
}

std::optional<CheckRound> CheckWorker::take_finished() {
    const std::lock_guard lock(mutex_);
    if (running_) return std::nullopt;
    return std::exchange(round_, std::nullopt);
}

std::optional<CheckRound> CheckWorker::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !running_; });
    return std::exchange(round_, std::nullopt);
}

void CheckWorker::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return quitting_ || running_; });
        if (!running_) return;  // quitting with no round to run
        // The round is the worker's alone while it runs: the server's thread
        // takes it back only once running_ is false again.
        CheckRound& round = *round_;
        CheckCancellation* cancellation = cancellation_;
        lock.unlock();
        round.run(cancellation);
        lock.lock();
        running_ = false;
        changed_.notify_all();
        lock.unlock();
        finished_();
        lock.lock();
    }
}

}  // namespace vorn::lsp
