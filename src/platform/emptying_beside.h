// The emptying of an output's old contents on a thread beside the run: cutting
// a large file to nothing makes the system free what it held, which takes
// milliseconds that the run need not wait for until it uses the file. The
// output waits for it (wait) before it writes, reads or closes the file.
#pragma once

#include <functional>
#include <memory>
#include <system_error>
#include <thread>

namespace vorn::platform {

class EmptyingBeside {
public:
    EmptyingBeside() = default;  // nothing to wait for
    // Starts the emptying on a thread beside this one.
    explicit EmptyingBeside(std::function<std::error_code()> emptying);
    EmptyingBeside(EmptyingBeside&& other) noexcept = default;
    EmptyingBeside& operator=(EmptyingBeside&& other) noexcept;
    ~EmptyingBeside() { (void)wait(); }

    // Waits for the emptying to finish: what kept it from emptying the file,
    // if anything, at this and every later call.
    std::error_code wait();

private:
    std::unique_ptr<std::error_code> outcome_;  // where the thread leaves it
    std::thread thread_;
};

}  // namespace vorn::platform
