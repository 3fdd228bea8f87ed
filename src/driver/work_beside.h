// Work on a thread beside the run's own (where the build has threads), started
// on another processor than the run's (platform::run_apart_from_this_thread),
// whose early end reaches the run's thread at the join.
#pragma once

#include <exception>
#include <functional>
#include <thread>

namespace vorn {

class WorkBeside {
public:
    explicit WorkBeside(std::function<void()> work);
    WorkBeside(const WorkBeside&) = delete;
    WorkBeside& operator=(const WorkBeside&) = delete;
    ~WorkBeside();  // joins the work when nobody did

    // Waits for the work to finish: what ended it early, if anything.
    std::exception_ptr join();

private:
    std::exception_ptr failure_;
    std::thread thread_;
};

}  // namespace vorn
