/*
 * Makes a uniquely named directory under the system's temporary folder and reads and writes files
 * in it as raw bytes.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vorn::testing {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorntest-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real path only after this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a test directory");
    path_ = pattern;
}

TempDir::~TempDir() {
    // The error code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
    std::filesystem::path file = path_ / name;
    // A name may hold folders, as "hll/system.lib" does.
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
