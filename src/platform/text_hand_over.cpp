#include "platform/text_hand_over.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace vorn::platform {

// A reader that caught up first looks on for a while before it sleeps: the
// maker mostly hands the next bytes on within that while, and the reader
// stays on its processor instead of waiting to be woken, which on a virtual
// machine costs as long as compiling a kilobyte.
// Each side is woken only when it waits for what is there now, and after the
// lock is let go, so that it does not wake only to wait for the lock. A
// reader that caught up waits for a batch of bytes, not only for those it
// needs, so that it is woken seldom while the maker hands on small stretches:
// an eighth of what it took so far, so that what is left to it alone when
// the text ends stays a small part of the work.

void TextHandOver::hand_on(std::string_view bytes) {
    if (bytes.empty()) return;
    std::unique_lock lock(mutex_);
    if (!reading_) return;
    stretches_.emplace_back(bytes);
    waiting_ += bytes.size();
    handed_.fetch_add(bytes.size(), std::memory_order_release);
    if (reader_waits_ && waiting_ >= reader_wants_) {
        lock.unlock();
        takeable_.notify_one();
        lock.lock();
    }
    maker_waits_ = true;
    roomy_.wait(lock, [&] { return waiting_ <= bound_ || !reading_ || reader_waits_; });
    maker_waits_ = false;
}

void TextHandOver::end() { close(State::ended); }

void TextHandOver::abandon() { close(State::abandoned); }

void TextHandOver::close(State state) {
    std::unique_lock lock(mutex_);
    if (state_ == State::open) state_ = state;
    closed_.store(true, std::memory_order_release);
    const bool wake = reader_waits_;
    lock.unlock();
    if (wake) takeable_.notify_one();
}

void TextHandOver::spin_for(std::size_t least) const {
    const auto until = std::chrono::steady_clock::now() + spin_budget;
    for (unsigned turn = 0; handed_.load(std::memory_order_acquire) - taken_ < least &&
                            !closed_.load(std::memory_order_acquire);
         ++turn) {
        if (turn % 16 == 0 && std::chrono::steady_clock::now() >= until) return;
        std::this_thread::yield();
    }
}

std::size_t TextHandOver::take(char* into, std::size_t least, std::size_t room, bool& at_end) {
    spin_for(least);
    std::unique_lock lock(mutex_);
    if (waiting_ < least && state_ == State::open) {
        const std::size_t batch = std::clamp(taken_ / 8, smallest_batch, largest_batch);
        reader_wants_ = std::min(room, std::max(least, batch));
        reader_waits_ = true;
        if (maker_waits_) roomy_.notify_one();  // a reader that waits holds no maker back
        takeable_.wait(lock, [&] { return waiting_ >= reader_wants_ || state_ != State::open; });
        reader_waits_ = false;
    }
    if (state_ == State::abandoned) throw AbandonedText{};
    std::size_t got = 0;
    while (got < room && !stretches_.empty()) {
        const std::string& first = stretches_.front();
        const std::size_t count = std::min(room - got, first.size() - taken_of_first_);
        std::memcpy(into + got, first.data() + taken_of_first_, count);
        got += count;
        taken_of_first_ += count;
        if (taken_of_first_ == first.size()) {
            stretches_.pop_front();
            taken_of_first_ = 0;
        }
    }
    waiting_ -= got;
    taken_ += got;
    at_end = state_ == State::ended && waiting_ == 0;
    const bool wake = maker_waits_ && waiting_ <= bound_;
    lock.unlock();
    if (wake) roomy_.notify_one();
    return got;
}

void TextHandOver::stop_reading() {
    std::unique_lock lock(mutex_);
    reading_ = false;
    stretches_.clear();
    waiting_ = taken_of_first_ = 0;
    const bool wake = maker_waits_;
    lock.unlock();
    if (wake) roomy_.notify_one();
}

}  // namespace vorn::platform
