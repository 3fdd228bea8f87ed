/*
 * Puts C++ streams on top of the C library's files, so both share the same underlying FILE. Output
 * goes straight to the FILE, whose own buffering applies until a flush, while input is fetched in
 * blocks. Each accessor builds its buffer and stream on the first call and returns the same stream
 * afterwards.
 */
#include "platform/standard_streams.h"

#include <cstdio>
#include <streambuf>

namespace vorn::platform {
namespace {

// Sets no put area, so each single character arrives in overflow and each block in xsputn.
class StdioOutput : public std::streambuf {
public:
    explicit StdioOutput(std::FILE* file) : file_(file) {}

protected:
    int_type overflow(int_type c) override {
        // An eof argument carries no character to write; not_eof returns a value that does not
        // read as failure.
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        return static_cast<std::streamsize>(std::fwrite(bytes, 1, static_cast<size_t>(count), file_));
    }
    int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }

private:
    std::FILE* file_;
};

class StdioInput : public std::streambuf {
public:
    explicit StdioInput(std::FILE* file) : file_(file) {}

protected:
    int_type underflow() override {
        const size_t got = std::fread(buffer_, 1, sizeof buffer_, file_);
        setg(buffer_, buffer_, buffer_ + got);
        // to_int_type keeps a byte of 0xFF distinct from eof.
        return got == 0 ? traits_type::eof() : traits_type::to_int_type(buffer_[0]);
    }

private:
    std::FILE* file_;
    char buffer_[1 << 16];
};

}  // namespace

std::istream& standard_input_stream() {
    // The buffer comes before the stream that points to it: statics are destroyed in reverse
    // order, so it outlives the stream.
    static StdioInput buffer(stdin);
    static std::istream stream(&buffer);
    return stream;
}

std::ostream& standard_output_stream() {
    static StdioOutput buffer(stdout);
    static std::ostream stream(&buffer);
    return stream;
}

std::ostream& standard_error_stream() {
    static StdioOutput buffer(stderr);
    static std::ostream stream(&buffer);
    return stream;
}

}  // namespace vorn::platform
