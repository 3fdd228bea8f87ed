#include "check_cancellation.h"

#include <algorithm>

#include "workspace.h"

namespace vorn::lsp {

namespace fs = std::filesystem;

bool CheckCancellation::outdates_running_check(const Outdates& outdates) const {
    if (!inputs_) return false;
    if (outdates.every_check) return true;
    return std::any_of(outdates.files.begin(), outdates.files.end(), [&](const fs::path& file) {
        return std::any_of(inputs_->begin(), inputs_->end(), [&](const fs::path& input) { return same_file(input, file); });
    });
}

void CheckCancellation::queued(Outdates outdates) {
    const std::lock_guard lock(mutex_);
    if (outdates_running_check(outdates)) stop_.store(true, std::memory_order_relaxed);
    queued_.push_back(std::move(outdates));
}

void CheckCancellation::taken() {
    const std::lock_guard lock(mutex_);
    if (!queued_.empty()) queued_.pop_front();
}

const std::atomic<bool>* CheckCancellation::starting(std::vector<fs::path> inputs) {
    const std::lock_guard lock(mutex_);
    inputs_ = std::move(inputs);
    const bool outdated = std::any_of(queued_.begin(), queued_.end(),
                                      [&](const Outdates& outdates) { return outdates_running_check(outdates); });
    stop_.store(outdated, std::memory_order_relaxed);
    return &stop_;
}

void CheckCancellation::finished() {
    const std::lock_guard lock(mutex_);
    inputs_.reset();
}

}  // namespace vorn::lsp
