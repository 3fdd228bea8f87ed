// vornc: compiles a VORN program into the controller's download file.
#include <string>

#include "driver/run.h"
#include "platform/environment.h"

int main(int argc, char** argv) {
    std::string command_line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) command_line += ' ';
        command_line += argv[i];
    }
    return vorn::run(command_line, vorn::platform::process_environment()) & 0xFF;
}
