#include "output/download_dump.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>

#include "output/command_codes.h"
#include "output/download_file.h"
#include "output/format.h"
#include "output/hllcodes.h"

namespace vorn {
namespace {

constexpr std::string_view problem_texts[] = {
#define DOWNLOAD_PROBLEM(identifier, text) text,
#include "output/download_problems.def"
#undef DOWNLOAD_PROBLEM
};

// Reading stops here: no program comes near it, and a wrong file name (a device,
// a disk image) must not fill the memory.
constexpr size_t largest_file = size_t{64} << 20;

constexpr int name_width = 24;  // "command " and the longest command keyword

// A little-endian value of `size` bytes at `at`; the caller has checked that they are there.
uint32_t little_endian(std::string_view bytes, size_t at, size_t size) {
    uint32_t value = 0;
    for (size_t i = size; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// "11 22 33": each byte in two hexadecimal digits.
std::string hex_bytes(std::string_view bytes) {
    std::string out;
    for (unsigned char byte : bytes) out += format(out.empty() ? "%02X" : " %02X", byte);
    return out;
}

std::string checksum_text(uint32_t checksum) { return format("%u (0x%08X)", checksum, checksum); }

// The hllcode's name; for a command instruction "command" and the keyword of its command code.
std::string instruction_name(unsigned hllcode, std::string_view words) {
    std::string name(hllcode_name(static_cast<int>(hllcode)));
    if (name.empty()) return "unknown";
    if (hllcode != static_cast<unsigned>(hllcode::command) || words.size() < 2) return name;
    const std::string_view keyword = command_keyword(static_cast<int>(little_endian(words, 0, 2)));
    return name.append(" ").append(keyword.empty() ? "(unknown)" : keyword);
}

class DownloadChecker {
public:
    explicit DownloadChecker(std::string_view bytes) : bytes_(bytes) {}

    DownloadCheck check() {
        if (bytes_.size() < DownloadFile::header_size) {
            report(DownloadProblemKind::truncated_header,
                   format("the file has %zu bytes, a header %zu", bytes_.size(), DownloadFile::header_size));
            return std::move(result_);
        }
        const std::string_view signature = bytes_.substr(DownloadFile::signature_at, DownloadFile::signature.size());
        const std::string_view expected(reinterpret_cast<const char*>(DownloadFile::signature.data()),
                                        DownloadFile::signature.size());
        if (signature != expected) {
            report(DownloadProblemKind::bad_signature, hex_bytes(signature) + ", expected " + hex_bytes(expected));
            return std::move(result_);
        }
        dump_header();
        check_version();
        check_byte_order();
        read_instructions();
        return std::move(result_);
    }

private:
    void report(DownloadProblemKind kind, std::string detail) { result_.problems.push_back({kind, std::move(detail)}); }

    uint32_t header_field(size_t at, size_t size) const { return little_endian(bytes_, at, size); }

    void dump_header() {
        std::string& dump = result_.dump;
        dump += "signature     " + hex_bytes(bytes_.substr(DownloadFile::signature_at, DownloadFile::signature.size()));
        dump += format("\nversion       %u.%u\n", header_field(DownloadFile::major_version_at, 2),
                       header_field(DownloadFile::minor_version_at, 2));
        dump += "byte order    " +
                hex_bytes(bytes_.substr(DownloadFile::byte_order_at, 2 * DownloadFile::byte_order_word_count));
        dump += format("\ninstructions  %u\n", header_field(DownloadFile::instruction_count_at, 4));
        dump += "checksum      " + checksum_text(header_field(DownloadFile::checksum_at, 4)) + "\n";
    }

    void check_version() {
        const uint32_t major = header_field(DownloadFile::major_version_at, 2);
        const uint32_t minor = header_field(DownloadFile::minor_version_at, 2);
        if (major != static_cast<uint32_t>(DownloadFile::major_version) ||
            minor != static_cast<uint32_t>(DownloadFile::minor_version))
            report(DownloadProblemKind::bad_version, format("%u.%u, expected %d.%d", major, minor,
                                                            DownloadFile::major_version, DownloadFile::minor_version));
    }

    // Reports the first byte-order word that is wrong.
    void check_byte_order() {
        for (int k = 1; k <= DownloadFile::byte_order_word_count; ++k) {
            const size_t at = DownloadFile::byte_order_at + 2 * static_cast<size_t>(k - 1);
            const uint16_t expected = DownloadFile::byte_order_word(k);
            if (header_field(at, 2) == expected) continue;
            report(DownloadProblemKind::bad_byte_order,
                   format("word %d at byte %zu reads %s, expected %02X %02X", k, at,
                          hex_bytes(bytes_.substr(at, 2)).c_str(), expected & 0xFF, expected >> 8));
            return;
        }
    }

    // Reads the instruction stream to its end, whatever the header's count, so
    // that a wrong count and a cut-off file tell themselves apart.
    void read_instructions() {
        result_.dump += format("\n%6s  %4s  %-*s  %5s  %s\n", "index", "code", name_width, "name", "count", "words");
        uint32_t checksum = 0;
        uint32_t complete = 0;
        size_t at = DownloadFile::header_size;
        std::optional<std::string> cut_off;  // what the incomplete last instruction lacks
        while (at < bytes_.size()) {
            const size_t remaining = bytes_.size() - at;
            // An instruction cut before its word-count byte lacks at least that byte.
            const size_t word_count = remaining < 2 ? 0 : static_cast<unsigned char>(bytes_[at + 1]);
            const size_t size = 2 + 2 * word_count;
            if (remaining < size) {
                cut_off = format("instruction %u at byte %zu has %zu of its %zu bytes", complete, at, remaining, size);
                break;
            }
            const auto hllcode = static_cast<unsigned char>(bytes_[at]);
            const std::string_view words = bytes_.substr(at + 2, size - 2);
            dump_instruction(complete, hllcode, words);
            checksum += DownloadFile::checksum_term(hllcode);
            for (size_t i = 0; i < words.size(); i += 2)
                checksum += DownloadFile::checksum_term(static_cast<int32_t>(little_endian(words, i, 2)));
            ++complete;
            at += size;
        }
        const uint32_t header_count = header_field(DownloadFile::instruction_count_at, 4);
        if (cut_off && complete < header_count) {
            report(DownloadProblemKind::truncated_instruction, *cut_off);
            return;  // the checksum of a cut-off file says nothing more
        }
        if (cut_off && complete == header_count)
            report(DownloadProblemKind::trailing_bytes,
                   format("%zu byte%s from byte %zu on, after the last instruction", bytes_.size() - at,
                          bytes_.size() - at == 1 ? "" : "s", at));
        else if (complete != header_count)
            report(DownloadProblemKind::instruction_count_mismatch,
                   format("the header says %u, the file holds %u", header_count, complete));
        const uint32_t header_checksum = header_field(DownloadFile::checksum_at, 4);
        if (checksum != header_checksum)
            report(DownloadProblemKind::checksum_mismatch, "the header says " + checksum_text(header_checksum) +
                                                               ", the instructions sum to " + checksum_text(checksum));
    }

    void dump_instruction(uint32_t index, unsigned hllcode, std::string_view words) {
        std::string& dump = result_.dump;
        dump += format("%6u  %4u  %-*s  %5zu", index, hllcode, name_width, instruction_name(hllcode, words).c_str(),
                       words.size() / 2);
        if (!words.empty()) dump += " ";
        for (size_t i = 0; i < words.size(); i += 2) dump += format(" %04X", little_endian(words, i, 2));
        dump += "\n";
    }

    std::string_view bytes_;
    DownloadCheck result_;
};

// What a person should do with a damaged file.
constexpr const char* damaged_advice =
    "the file is damaged; do not load it into a controller: compile its program again with vornc, "
    "or copy the file again if it was copied";

// The whole file, or why it cannot be read.
struct FileContents {
    std::optional<std::string> bytes;
    std::string error;
};

FileContents read_bounded(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return {std::nullopt, "is a directory"};
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, errno != 0 ? std::strerror(errno) : "cannot be opened"};
    std::string bytes;
    std::array<char, 1 << 16> buffer;
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        bytes.append(buffer.data(), static_cast<size_t>(in.gcount()));
        if (bytes.size() > largest_file) return {std::nullopt, format("larger than %zu bytes", largest_file)};
    }
    if (in.bad()) return {std::nullopt, "read error"};
    return {std::move(bytes), {}};
}

}  // namespace

std::string describe(const DownloadProblem& problem) {
    return std::string(problem_texts[static_cast<size_t>(problem.kind)]) + ": " + problem.detail;
}

DownloadCheck check_download(std::string_view bytes) { return DownloadChecker(bytes).check(); }

int dump_download_file(const std::string& path, std::ostream& out, std::ostream& err) {
    const FileContents contents = read_bounded(path);
    if (!contents.bytes) {
        err << "vorndump: " << path << ": cannot read: " << contents.error << "\n";
        return 1;
    }
    const DownloadCheck check = check_download(*contents.bytes);
    for (const DownloadProblem& problem : check.problems)
        err << "vorndump: " << path << ": " << describe(problem) << "\n";
    if (!check.problems.empty()) {
        err << "vorndump: " << path << ": " << damaged_advice << "\n";
        return 1;
    }
    out << check.dump;
    return 0;
}

}  // namespace vorn
