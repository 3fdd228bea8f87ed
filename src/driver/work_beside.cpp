/*
 * Runs a function on its own thread and hands what it throws to whoever joins.
 */
#include "driver/work_beside.h"

#include "platform/threads.h"

namespace vorn {

WorkBeside::WorkBeside(std::function<void()> work)
    : thread_([this, work = std::move(work)] {
          try {
              work();
          } catch (...) {
              failure_ = std::current_exception();
          }
      }) {
    platform::run_apart_from_this_thread(thread_);
}

WorkBeside::~WorkBeside() {
    if (thread_.joinable()) thread_.join();
}

// To be called once. The thread may write failure_ until it ends, so the join comes first.
std::exception_ptr WorkBeside::join() {
    thread_.join();
    return failure_;
}

}  // namespace vorn
