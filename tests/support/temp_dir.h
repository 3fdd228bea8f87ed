// A fresh directory for one test, removed when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vorn::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void write(std::string_view name, std::string_view bytes) const;
    std::string read(std::string_view name) const;  // binary; empty when missing
    bool exists(std::string_view name) const;

private:
    std::filesystem::path path_;
};

}  // namespace vorn::testing
