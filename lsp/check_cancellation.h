// Stops a check in progress once the client has sent something that outdates
// it: a newer text of a file it reads, or new settings. The thread that reads
// the client's messages tells it of each message it queues for the server; the
// server, of each it takes from the queue; the workspace, of each check it runs.
#pragma once

#include <atomic>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

namespace vorn::lsp {

// What a message makes outdated: the checks that read one of these files, or every check.
struct Outdates {
    bool every_check = false;
    std::vector<std::filesystem::path> files;
};

class CheckCancellation {
public:
    // A message was queued for the server: the check in progress stops when the message outdates it.
    void queued(Outdates outdates);
    // The server took the oldest queued message: the workspace holds what it says.
    void taken();
    // A check that reads these files starts. Returns the flag it looks at, set
    // already when a message still in the queue outdates it.
    const std::atomic<bool>* starting(std::vector<std::filesystem::path> inputs);
    void finished();

private:
    bool outdates_running_check(const Outdates& outdates) const;

    std::mutex mutex_;
    std::deque<Outdates> queued_;                              // of the messages the server has not taken yet
    std::optional<std::vector<std::filesystem::path>> inputs_; // of the check in progress
    std::atomic<bool> stop_{false};
};

}  // namespace vorn::lsp
