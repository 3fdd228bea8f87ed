#include "output/download_dump.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <istream>
#include <optional>
#include <ostream>
#include <vector>

#include "output/command_codes.h"
#include "output/download_file.h"
#include "output/format.h"
#include "output/hllcodes.h"
#include "platform/path_names.h"

namespace vorn {
namespace {

constexpr std::string_view problem_texts[] = {
#define DOWNLOAD_PROBLEM(identifier, text) text,
#include "output/download_problems.def"
#undef DOWNLOAD_PROBLEM
};

// Reading what is not a regular file stops here: its dump is held until it is
// known sound, and a wrong name (a device) must not fill the memory.
constexpr size_t largest_unseekable_file = size_t{64} << 20;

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

// Checks a download file fed to it front to back in pieces of any size, holding
// no more of it than one instruction; the dump, when one is wanted, grows as
// the instructions are read, and its reader may take it away between pieces.
class DownloadChecker {
public:
    explicit DownloadChecker(std::string* dump) : dump_(dump) {}

    // Takes the next bytes; false once nothing after them can change the outcome.
    bool feed(std::string_view bytes) {
        if (refused_) return false;
        pending_.append(bytes);
        std::size_t at = 0;
        if (!header_read_) {
            if (pending_.size() < DownloadFile::header_size) return true;
            if (!read_header(std::string_view(pending_).substr(0, DownloadFile::header_size))) return false;
            at = DownloadFile::header_size;
        }
        at = read_instructions(at);
        consumed_ += at;
        pending_.erase(0, at);
        return true;
    }

    // The problems of the bytes fed, taken as the whole file.
    std::vector<DownloadProblem> finish() {
        if (!header_read_ && !refused_)
            report(DownloadProblemKind::truncated_header, format("the file has %zu bytes, a header %zu",
                                                                 pending_.size(), DownloadFile::header_size));
        if (!header_read_) return std::move(problems_);
        std::optional<std::string> cut_off;  // what the incomplete last instruction lacks
        if (!pending_.empty()) {
            // An instruction cut before its word-count byte lacks at least that byte.
            const size_t word_count = pending_.size() < 2 ? 0 : static_cast<unsigned char>(pending_[1]);
            cut_off = format("instruction %u at byte %zu has %zu of its %zu bytes", complete_, consumed_,
                             pending_.size(), 2 + 2 * word_count);
        }
        // The stream is read to its end whatever the header's count, so that a
        // wrong count and a cut-off file tell themselves apart.
        if (cut_off && complete_ < header_count_) {
            report(DownloadProblemKind::truncated_instruction, *cut_off);
            return std::move(problems_);  // the checksum of a cut-off file says nothing more
        }
        if (cut_off && complete_ == header_count_)
            report(DownloadProblemKind::trailing_bytes,
                   format("%zu byte%s from byte %zu on, after the last instruction", pending_.size(),
                          pending_.size() == 1 ? "" : "s", consumed_));
        else if (complete_ != header_count_)
            report(DownloadProblemKind::instruction_count_mismatch,
                   format("the header says %u, the file holds %u", header_count_, complete_));
        if (checksum_ != header_checksum_)
            report(DownloadProblemKind::checksum_mismatch, "the header says " + checksum_text(header_checksum_) +
                                                               ", the instructions sum to " + checksum_text(checksum_));
        return std::move(problems_);
    }

private:
    void report(DownloadProblemKind kind, std::string detail) { problems_.push_back({kind, std::move(detail)}); }

    // A header without the signature refuses the file: it is not dumped at all.
    bool read_header(std::string_view header) {
        const std::string_view signature = header.substr(DownloadFile::signature_at, DownloadFile::signature.size());
        const std::string_view expected(reinterpret_cast<const char*>(DownloadFile::signature.data()),
                                        DownloadFile::signature.size());
        if (signature != expected) {
            report(DownloadProblemKind::bad_signature, hex_bytes(signature) + ", expected " + hex_bytes(expected));
            refused_ = true;
            return false;
        }
        header_read_ = true;
        header_count_ = little_endian(header, DownloadFile::instruction_count_at, 4);
        header_checksum_ = little_endian(header, DownloadFile::checksum_at, 4);
        if (dump_) dump_header(header);
        check_version(header);
        check_byte_order(header);
        if (dump_)
            *dump_ += format("\n%6s  %4s  %-*s  %5s  %s\n", "index", "code", name_width, "name", "count", "words");
        return true;
    }

    void dump_header(std::string_view header) {
        std::string& dump = *dump_;
        dump += "signature     " + hex_bytes(header.substr(DownloadFile::signature_at, DownloadFile::signature.size()));
        dump += format("\nversion       %u.%u\n", little_endian(header, DownloadFile::major_version_at, 2),
                       little_endian(header, DownloadFile::minor_version_at, 2));
        dump += "byte order    " +
                hex_bytes(header.substr(DownloadFile::byte_order_at, 2 * DownloadFile::byte_order_word_count));
        dump += format("\ninstructions  %u\n", header_count_);
        dump += "checksum      " + checksum_text(header_checksum_) + "\n";
    }

    void check_version(std::string_view header) {
        const uint32_t major = little_endian(header, DownloadFile::major_version_at, 2);
        const uint32_t minor = little_endian(header, DownloadFile::minor_version_at, 2);
        if (major != static_cast<uint32_t>(DownloadFile::major_version) ||
            minor != static_cast<uint32_t>(DownloadFile::minor_version))
            report(DownloadProblemKind::bad_version, format("%u.%u, expected %d.%d", major, minor,
                                                            DownloadFile::major_version, DownloadFile::minor_version));
    }

    // Reports the first byte-order word that is wrong.
    void check_byte_order(std::string_view header) {
        for (int k = 1; k <= DownloadFile::byte_order_word_count; ++k) {
            const size_t at = DownloadFile::byte_order_at + 2 * static_cast<size_t>(k - 1);
            const uint16_t expected = DownloadFile::byte_order_word(k);
            if (little_endian(header, at, 2) == expected) continue;
            report(DownloadProblemKind::bad_byte_order,
                   format("word %d at byte %zu reads %s, expected %02X %02X", k, at,
                          hex_bytes(header.substr(at, 2)).c_str(), expected & 0xFF, expected >> 8));
            return;
        }
    }

    // Reads the complete instructions of the pending bytes from `at` on; returns
    // where the first incomplete one starts.
    std::size_t read_instructions(std::size_t at) {
        const std::string_view bytes = pending_;
        while (bytes.size() - at >= 2) {
            const size_t size = 2 + 2 * static_cast<size_t>(static_cast<unsigned char>(bytes[at + 1]));
            if (bytes.size() - at < size) break;
            const auto hllcode = static_cast<unsigned char>(bytes[at]);
            const std::string_view words = bytes.substr(at + 2, size - 2);
            if (dump_) dump_instruction(complete_, hllcode, words);
            checksum_ += DownloadFile::checksum_term(hllcode);
            for (size_t i = 0; i < words.size(); i += 2)
                checksum_ += DownloadFile::checksum_term(static_cast<int32_t>(little_endian(words, i, 2)));
            ++complete_;
            at += size;
        }
        return at;
    }

    void dump_instruction(uint32_t index, unsigned hllcode, std::string_view words) {
        std::string& dump = *dump_;
        dump += format("%6u  %4u  %-*s  %5zu", index, hllcode, name_width, instruction_name(hllcode, words).c_str(),
                       words.size() / 2);
        if (!words.empty()) dump += " ";
        for (size_t i = 0; i < words.size(); i += 2) {  // " %04X" each, written directly: files run to millions of words
            static constexpr char digits[] = "0123456789ABCDEF";
            const uint32_t word = little_endian(words, i, 2);
            const char text[] = {' ', digits[word >> 12], digits[(word >> 8) & 15], digits[(word >> 4) & 15],
                                 digits[word & 15]};
            dump.append(text, sizeof text);
        }
        dump += "\n";
    }

    std::string* dump_;         // null when only the check is wanted
    std::string pending_;       // bytes fed but not yet read: the header, or an incomplete instruction
    std::size_t consumed_ = 0;  // the offset in the file of the first pending byte
    bool header_read_ = false;
    bool refused_ = false;      // the signature is wrong
    uint32_t header_count_ = 0;
    uint32_t header_checksum_ = 0;
    uint32_t complete_ = 0;     // instructions read
    uint32_t checksum_ = 0;     // of the instructions read
    std::vector<DownloadProblem> problems_;
};

// Feeds the stream to the checker in pieces of 64 KiB, handing the dump grown
// by each piece to `out` when there is one, at most `limit` bytes; the reason
// when the stream cannot be read to its end.
std::optional<std::string> feed_stream(std::istream& in, DownloadChecker& checker, std::string& dump,
                                       std::ostream* out, std::size_t limit) {
    std::array<char, 1 << 16> buffer;
    std::size_t total = 0;
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        const auto got = static_cast<std::size_t>(in.gcount());
        total += got;
        if (total > limit) return format("larger than %zu bytes", limit);
        const bool more = checker.feed(std::string_view(buffer.data(), got));
        if (out) {
            *out << dump;
            dump.clear();
        }
        if (!more) return std::nullopt;
    }
    if (in.bad()) return "read error";
    return std::nullopt;
}

}  // namespace

std::string describe(const DownloadProblem& problem) {
    return std::string(problem_texts[static_cast<size_t>(problem.kind)]) + ": " + problem.detail;
}

DownloadCheck check_download(std::string_view bytes) {
    DownloadCheck result;
    DownloadChecker checker(&result.dump);
    checker.feed(bytes);
    result.problems = checker.finish();
    return result;
}

std::vector<DownloadProblem> check_download_problems(std::string_view bytes) {
    DownloadChecker checker(nullptr);
    checker.feed(bytes);
    return checker.finish();
}

// A regular file is read twice, in pieces: checked first, then dumped, so that
// a file of any size is printed only when it is sound. Anything else (a pipe, a
// device) is read once, bounded, its dump held until it is known sound.
int dump_download_file(const std::string& path, std::ostream& out, std::ostream& err) {
    auto cannot_read = [&](std::string_view why) {
        err << "vorndump: " << path << ": cannot read: " << why << "\n";
        return 1;
    };
    auto damaged = [&](const std::vector<DownloadProblem>& problems) {
        for (const DownloadProblem& problem : problems) err << "vorndump: " << path << ": " << describe(problem) << "\n";
        err << "vorndump: " << path << ": " << damaged_advice << "\n";
        return 1;
    };
    // A dump that did not reach `out` whole is a failure, like a full disk under it.
    auto printed = [&] {
        if (out.flush()) return 0;
        err << "vorndump: " << path << ": cannot write the dump\n";
        return 1;
    };
    const std::filesystem::path file = platform::path_from_utf8(path);
    std::error_code status_error;
    const std::filesystem::file_status status = std::filesystem::status(file, status_error);
    if (std::filesystem::is_directory(status)) return cannot_read("is a directory");
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) return cannot_read(errno != 0 ? std::strerror(errno) : "cannot be opened");
    std::string dump;
    if (!std::filesystem::is_regular_file(status)) {
        DownloadChecker checker(&dump);
        if (auto error = feed_stream(in, checker, dump, nullptr, largest_unseekable_file)) return cannot_read(*error);
        if (auto problems = checker.finish(); !problems.empty()) return damaged(problems);
        out << dump;
        return printed();
    }
    for (std::ostream* printed : {static_cast<std::ostream*>(nullptr), &out}) {
        in.clear();
        in.seekg(0);
        DownloadChecker checker(printed ? &dump : nullptr);
        if (auto error = feed_stream(in, checker, dump, printed, SIZE_MAX)) return cannot_read(*error);
        // Found on the second reading only when the file changed in between.
        if (auto problems = checker.finish(); !problems.empty()) return damaged(problems);
    }
    return printed();
}

}  // namespace vorn
