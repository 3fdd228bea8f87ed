// Pass 2's listing and download file made on a thread beside the compiling.
// The compiling hands on compact records in batches (an echoed source line, a
// listing line, an instruction's words), in the order a run on one thread
// writes them; the thread formats them into the listing and the download file,
// which write their pieces to the files. It holds the listing's page and its
// listing index, and the download file's totals, until it is finished.
// What the thread's work throws (a write that fails, memory that runs out) it
// keeps and does nothing more; the compiling learns of it at settle(), which it
// calls before anything a run would do other than listing and emitting (a
// report, the summary), and at finish(), so that a run stops where a run on one
// thread stops, with the same files.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "output/instruction.h"

namespace vorn {

class DownloadFile;
class Listing;

class OutputBeside {
public:
    // Starts the thread, which from now on makes what `listing` lists and
    // `download` holds; the listing hands on to it what it is given to write.
    OutputBeside(Listing& listing, DownloadFile& download);
    OutputBeside(const OutputBeside&) = delete;
    OutputBeside& operator=(const OutputBeside&) = delete;
    ~OutputBeside();  // ends the thread as finish() does, without a word

    // The echo of source line `line_number`, as read.
    void echo(int32_t line_number, std::string_view line) {
        char* out = room(record_head + 2 * sizeof(int32_t) + line.size());
        *out++ = echo_record;
        out = put(out, line_number);
        out = put(out, static_cast<int32_t>(line.size()));
        std::memcpy(out, line.data(), line.size());
        used_ = out + line.size();
    }
    // A listing line, whatever it holds.
    void line(std::string_view text) {
        char* out = room(record_head + sizeof(int32_t) + text.size());
        *out++ = line_record;
        out = put(out, static_cast<int32_t>(text.size()));
        std::memcpy(out, text.data(), text.size());
        used_ = out + text.size();
    }
    // An instruction, listed under the next listing index and appended to the download file.
    void instruction(const Instruction& instruction);

    // Waits until everything handed on is made; throws what the thread's work
    // threw, once.
    void settle();
    // Settles, ends the thread and gives the listing and the download file back
    // to the caller's thread; throws as settle().
    void finish();

private:
    static constexpr char echo_record = 0, line_record = 1, instruction_record = 2;
    static constexpr size_t record_head = 1;
    // A batch is handed on once it holds this much; a few in flight bound the memory.
    static constexpr size_t batch_size = size_t{1} << 16;
    static constexpr size_t batches_in_flight = 8;

    struct Batch {
        std::unique_ptr<char[]> bytes;
        size_t capacity = 0;
        size_t size = 0;
    };

    static char* put(char* out, int32_t value) {
        std::memcpy(out, &value, sizeof value);
        return out + sizeof value;
    }
    // Room for a record of `count` bytes in the batch being filled.
    char* room(size_t count) {
        if (static_cast<size_t>(end_ - used_) < count) next_batch(count);
        return used_;
    }
    // Hands the batch being filled on (when it holds anything) and takes an
    // empty one with room for `count` bytes.
    void next_batch(size_t count);
    void hand_on_filled();
    // The thread: makes the batches handed on, in order.
    void make_batches();
    void make(const Batch& batch);

    Listing& listing_;
    DownloadFile& download_;
    Instruction made_instruction_;  // the thread's, for the instruction it makes
    Batch filling_;
    char* used_ = nullptr;  // the end of what the batch being filled holds
    char* end_ = nullptr;   // the end of its room

    std::mutex mutex_;
    std::condition_variable handed_on_;  // a batch waits or the thread is to end
    std::condition_variable made_;       // the thread made a batch
    std::deque<Batch> waiting_;          // handed on, not yet made
    std::vector<Batch> empty_;           // made, for the compiling to fill again
    size_t batches_ = 0;                 // made in all, the one being filled included
    bool making_ = false;                // the thread makes a batch now
    bool ending_ = false;
    std::exception_ptr failure_;  // what the thread's work threw, until settle() throws it
    std::thread thread_;
};

}  // namespace vorn
