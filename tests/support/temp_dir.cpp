#include "support/temp_dir.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "platform/path_names.h"

namespace vorn::testing {

// A name no other directory of the system's temporary folder has: made by
// creating it, which fails for a name taken; only its owner may enter it.
TempDir::TempDir() {
    static std::mt19937_64 random{std::random_device{}()};
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "vorntest-";
        for (int i = 0; i < 6; ++i) name += letters[random() % (sizeof letters - 1)];
        std::error_code error;
        if (std::filesystem::create_directory(folder / name, error)) {
            path_ = folder / name;
            std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
            return;
        }
    }
    throw std::runtime_error("cannot create a test directory");
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(std::string_view name, std::string_view bytes) const {
    std::filesystem::path file = path_ / platform::path_from_utf8(name);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDir::read(std::string_view name) const {
    std::ifstream in(path_ / platform::path_from_utf8(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool TempDir::exists(std::string_view name) const {
    return std::filesystem::exists(path_ / platform::path_from_utf8(name));
}

}  // namespace vorn::testing
