// What starting and serving a child takes from the system; the rest of
// child_process.cpp is the same on every platform.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/child_process.h"

namespace vorn::platform::child_system {

// Starts the child with its standard streams on three new pipes.
std::optional<SystemChild> spawn(const ChildCommand& command, std::error_code& error);

// Reads what the pipe holds, waiting for something; 0 at its end (or when it fails).
std::size_t read_some(std::intptr_t pipe, char* buffer, std::size_t size);

// Writes all the bytes; false when the child no longer reads.
bool write_all(std::intptr_t pipe, std::string_view bytes);

void close_pipe(std::intptr_t pipe);

// Ends the process without waiting for it.
void terminate(std::intptr_t process);

// Waits up to `timeout` for the process to end; its exit status, and the
// process released, when it ended.
std::optional<int> wait_for_exit(std::intptr_t process, std::chrono::milliseconds timeout);

}  // namespace vorn::platform::child_system
