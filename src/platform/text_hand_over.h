// A text made on one thread and read on another while it is being made: the
// maker hands its bytes on a stretch at a time and says when the text is
// whole; the reader takes them front to back, once, waiting for bytes that are
// not there yet. What is handed on and not taken stays under a bound: the
// maker waits while the reader lags that far behind.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

namespace vorn::platform {

// The maker gave the text up before its end: nothing more of it comes.
struct AbandonedText {};

class TextHandOver {
public:
    static constexpr std::size_t default_bound = std::size_t{1} << 20;
    // What a reader that caught up waits for at least and at most.
    static constexpr std::size_t smallest_batch = std::size_t{1} << 10;
    static constexpr std::size_t largest_batch = std::size_t{1} << 14;

    explicit TextHandOver(std::size_t bound = default_bound) : bound_(bound) {}
    TextHandOver(const TextHandOver&) = delete;
    TextHandOver& operator=(const TextHandOver&) = delete;

    // The maker's side. Adds bytes at the end of the text, and waits while
    // more than the bound of them waits to be taken and the reader is busy,
    // unless the reader has stopped: then they are dropped.
    void hand_on(std::string_view bytes);
    // The text is whole: the reader takes what is left and then finds its end.
    void end();
    // The text will never be whole: the reader's next take throws
    // AbandonedText. Nothing once the text has ended.
    void abandon();

    // The reader's side. Takes the next bytes of the text into `into`, at most
    // `room` of them, waiting until at least `least` (at most `room`) are
    // there or the text has ended: how many, fewer than `least` only at its
    // end; `at_end` says whether these are its last. Throws AbandonedText.
    std::size_t take(char* into, std::size_t least, std::size_t room, bool& at_end);
    // The reader takes no more: the maker's bytes from now on are dropped and it never waits.
    void stop_reading();

private:
    static constexpr std::chrono::microseconds spin_budget{100};

    enum class State { open, ended, abandoned };
    void close(State state);
    // Looks on, without the lock, until `least` bytes wait or the text is
    // closed, or the budget is spent.
    void spin_for(std::size_t least) const;

    std::mutex mutex_;
    std::condition_variable takeable_;  // the reader waits for bytes or the end
    std::condition_variable roomy_;     // the maker waits for the reader to catch up
    std::deque<std::string> stretches_;  // handed on and not wholly taken, in order
    std::size_t taken_of_first_ = 0;     // the bytes of stretches_.front() taken already
    std::size_t waiting_ = 0;            // the bytes handed on and not taken
    std::size_t bound_;
    State state_ = State::open;
    bool reading_ = true;
    bool reader_waits_ = false, maker_waits_ = false;
    std::size_t reader_wants_ = 0;  // what a waiting reader waits for
    std::size_t taken_ = 0;         // the bytes taken in all, by the reader
    std::atomic<std::size_t> handed_{0};  // the bytes handed on in all, for a reader looking on
    std::atomic<bool> closed_{false};     // ended or abandoned
};

}  // namespace vorn::platform
