// vorncw: the compiler as an editing front end starts it on Windows, a program
// without window or console. It prints nothing: the files it writes in the
// working directory are its only answer, and its exit status is 0, or -1 for
// an aborted run. The whole command-line text after its name goes to the driver.
#include <ostream>

#include "driver/compiler_entry.h"
#include "platform/environment.h"
#include "platform/process.h"
#include "platform/process_tuning.h"

int main(int argc, char** argv) {
    std::ostream nowhere(nullptr);  // a stream without a buffer takes every write and keeps nothing
    vorn::platform::Environment environment = vorn::platform::process_environment();
    vorn::platform::tune_compiler_process(environment);
    environment.terminal_diagnostics = nullptr;
    environment.standard_error = &nowhere;
    const int status = vorn::compile_command_line(vorn::platform::command_line_text(argc, argv), environment,
                                                  vorn::platform::process_variables());
    return vorn::platform::exit_status_of(status);
}
