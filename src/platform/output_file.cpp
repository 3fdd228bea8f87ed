/*
 * Writes through one stdio stream; append relies on the position resting at the end of the file.
 */
#include "platform/output_file.h"

#include <cstdio>

namespace vorn::platform {

bool OutputFile::append(std::string_view bytes) {
    if (!file_) return true;
    return std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) == bytes.size();
}

bool OutputFile::overwrite(std::size_t offset, std::string_view bytes) {
    std::FILE* file = file_.get();
    if (!file) return true;
    const bool written = std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
                         std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Runs even after a failed write, so that the next append does not land inside the overwritten
    // part.
    return std::fseek(file, 0, SEEK_END) == 0 && written;
}

}  // namespace vorn::platform
