/*
 * Makes a new, randomly named folder under the system's temporary directory, reads and writes
 * files by names relative to it, and deletes the whole tree on destruction. The constructor throws
 * when it finds no free name, so the other methods always work below a folder this object made.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>

namespace vorn::testing {

TempDir::TempDir() {
    // A random name, taken only when this call created the folder.
    std::mt19937_64 random(std::random_device{}());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate =
            std::filesystem::temp_directory_path() / ("vorntest-" + std::to_string(random() % 1000000000));
        // False means the folder was already there, perhaps from another running test, so the next
        // attempt draws a new name.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a test directory");
}

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored; an exception leaving a destructor would end
    // the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
    std::filesystem::path file = path_ / name;
    // A name may hold subfolders, such as "hll/system.lib", and opening a stream creates none of
    // them.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(std::string_view name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool TempDir::exists(std::string_view name) const {
    return std::filesystem::exists(path_ / name);
}

}  // namespace vorn::testing
