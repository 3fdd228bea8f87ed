/*
 * Packs records into byte batches on the compiling thread and unpacks them on a second thread,
 * which passes them to the listing and the download file. A batch goes from filling_ to waiting_,
 * is made, and comes back through empty_ to be filled again. mutex_ guards the two queues and the
 * flags, while filling_, used_ and end_ belong to the compiling thread. An exception on the second
 * thread is kept in failure_ and thrown again by settle() or finish().
 */
#include "output/output_beside.h"

#include <algorithm>

#include "output/download_file.h"
#include "output/emission.h"
#include "output/listing.h"

namespace vorn {
namespace {

int32_t take_int32(const char*& in) {
    int32_t value;
    std::memcpy(&value, in, sizeof value);
    in += sizeof value;
    return value;
}

}  // namespace

OutputBeside::OutputBeside(Listing& listing, DownloadFile& download) : listing_(listing), download_(download) {
    // With no buffer yet, this hands nothing on and only allocates; the first batch is then
    // counted by hand, as batches_ otherwise grows only in hand_on_filled().
    next_batch(0);
    batches_ = 1;
    thread_ = std::thread([this] { make_batches(); });
    listing_.hand_on_to(this);
}

OutputBeside::~OutputBeside() {
    try {
        finish();
    } catch (...) {  // NOLINT(bugprone-empty-catch): the run that drops it is ending already
    }
}

void OutputBeside::instruction(const Instruction& instruction) {
    // make() clamps the same way, so both sides agree on the record's length although word_count
    // itself travels unclamped.
    const auto word_count = static_cast<size_t>(std::clamp(instruction.word_count, 0, Instruction::max_words));
    char* out = room(record_head + (2 + word_count) * sizeof(int32_t));
    *out++ = instruction_record;
    out = put(out, instruction.hllcode);
    out = put(out, instruction.word_count);
    std::memcpy(out, instruction.words.data(), word_count * sizeof(int32_t));
    used_ = out + word_count * sizeof(int32_t);
}

void OutputBeside::next_batch(size_t count) {
    hand_on_filled();
    // A record longer than batch_size gets a buffer of its own size, which stays in circulation
    // afterwards.
    if (filling_.capacity < std::max(count, batch_size)) {
        filling_.capacity = std::max(count, batch_size);
        filling_.bytes.reset(new char[filling_.capacity]);  // left uninitialised: written before read
    }
    used_ = filling_.bytes.get();
    end_ = used_ + filling_.capacity;
}

void OutputBeside::hand_on_filled() {
    if (!filling_.bytes) return;
    filling_.size = static_cast<size_t>(used_ - filling_.bytes.get());
    if (filling_.size == 0) return;
    std::unique_lock lock(mutex_);
    waiting_.push_back(std::move(filling_));
    handed_on_.notify_one();
    // Blocks only when all eight batches exist and none has come back; below that, an empty Batch
    // is counted and next_batch() allocates its bytes.
    if (empty_.empty() && batches_ >= batches_in_flight) made_.wait(lock, [this] { return !empty_.empty(); });
    if (empty_.empty()) {
        ++batches_;
        filling_ = Batch{};
    } else {
        filling_ = std::move(empty_.back());
        empty_.pop_back();
    }
}

void OutputBeside::make_batches() {
    bool failed = false;  // nothing more is made after a failure
    std::unique_lock lock(mutex_);
    for (;;) {
        handed_on_.wait(lock, [this] { return !waiting_.empty() || ending_; });
        // ending_ takes effect only once the queue is empty, so batches handed on before it are
        // still taken.
        if (waiting_.empty()) return;
        Batch batch = std::move(waiting_.front());
        waiting_.pop_front();
        // Set under the same lock as the pop, or settle() could find the queue empty while this
        // batch is still being made.
        making_ = true;
        lock.unlock();
        std::exception_ptr failure;
        // After a failure batches are still taken and returned unmade; otherwise the compiling
        // thread could wait forever for an empty one.
        if (!failed) {
            try {
                make(batch);
            } catch (...) {
                failure = std::current_exception();
                failed = true;
            }
        }
        lock.lock();
        if (failure) failure_ = failure;
        making_ = false;
        empty_.push_back(std::move(batch));
        made_.notify_all();
    }
}

void OutputBeside::make(const Batch& batch) {
    const char* in = batch.bytes.get();
    const char* const end = in + batch.size;
    while (in < end) {
        switch (*in++) {
            case echo_record: {
                const int32_t line_number = take_int32(in);
                const auto length = static_cast<size_t>(take_int32(in));
                listing_.put_echo(line_number, {in, length});
                in += length;
                break;
            }
            case line_record: {
                const auto length = static_cast<size_t>(take_int32(in));
                listing_.put_line({in, length});
                in += length;
                break;
            }
            default: {
                Instruction& instruction = made_instruction_;
                instruction.hllcode = take_int32(in);
                instruction.word_count = take_int32(in);
                const auto word_count =
                    static_cast<size_t>(std::clamp(instruction.word_count, 0, Instruction::max_words));
                std::memcpy(instruction.words.data(), in, word_count * sizeof(int32_t));
                in += word_count * sizeof(int32_t);
                put_instruction(instruction, listing_, download_);
                break;
            }
        }
    }
}

void OutputBeside::settle() {
    // Records in the partly filled batch must be handed on too, or the wait below would not cover
    // them.
    if (used_ != filling_.bytes.get()) next_batch(0);
    std::unique_lock lock(mutex_);
    made_.wait(lock, [this] { return waiting_.empty() && !making_; });
    // The exchange clears failure_, so a later finish() does not throw the same exception again.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void OutputBeside::finish() {
    // A second call, such as the destructor's after an explicit finish(), finds the thread already
    // joined and does nothing.
    if (!thread_.joinable()) return;
    listing_.hand_on_to(nullptr);
    hand_on_filled();
    used_ = end_ = nullptr;
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    handed_on_.notify_one();
    thread_.join();
    // Read without the lock, since the join has ended the only other thread that touches it.
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace vorn
