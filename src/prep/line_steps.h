// How the text passes hand their text on when they run together over the
// lines of a program: the include pass hands each line it has written to the
// define pass at once, and the later passes write into one string, the
// prepared program, each rewriting in place the lines the pass before it left.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "prep/pieces.h"

namespace vorn::prep {

// A pass that takes the text of the pass before it one physical line at a time.
class LineConsumer {
public:
    // A line with its line end; only the text's last line may lack one.
    // `one_piece`: the line is read as a single piece.
    virtual void take_line(std::string_view line, bool one_piece) = 0;

protected:
    ~LineConsumer() = default;
};

// How much a pass has written when its output does not start its string:
// `written` bytes in front of offset `from`, and from there on the string's own.
struct WrittenBefore {
    std::size_t written = 0;
    std::size_t from = 0;

    std::size_t size(const std::string& out) const { return written + (out.size() - from); }
};

// What the include pass writes: its whole text, or, given the pass after it,
// each line as soon as it is complete; only a line not yet ended is kept.
class IncludeOutput {
public:
    explicit IncludeOutput(LineConsumer* next = nullptr) : next_(next) {}

    // `text` holds a line end only as its last byte, as every piece does.
    void append(std::string_view text) {
        if (!next_) {
            text_ += text;
        } else if (text.empty() || text.back() != '\n') {
            text_ += text;
        } else if (text_.empty()) {
            next_->take_line(text, text.size() <= piece_length);  // most lines come whole
            handed_on_ += text.size();
        } else {
            text_ += text;
            next_->take_line(text_, false);
            handed_on_ += text_.size();
            text_.clear();
        }
    }

    // How much the pass has written, handed on or not.
    std::size_t size() const { return handed_on_ + text_.size(); }

    // The whole text of a pass run alone.
    std::string& text() { return text_; }

    // Hands on the last line, which has no line end.
    void finish() {
        if (!next_ || text_.empty()) return;
        next_->take_line(text_, false);
        handed_on_ += text_.size();
        text_.clear();
    }

private:
    std::string text_;  // the whole text, or the start of a line not handed on yet
    LineConsumer* next_;
    std::size_t handed_on_ = 0;
};

// A piece that an in-place step rewrote: its first piece among those it was
// given (from 0), how many pieces it held (the joined pieces of a long line),
// how many the step wrote of it.
struct PieceRewrite {
    std::size_t piece;
    std::size_t pieces;
    std::size_t written;
};
using PieceRewrites = std::vector<PieceRewrite>;

// A pass that rewrites in place the lines the pass before it left at the end
// of the prepared program.
class InPlaceStep {
public:
    virtual ~InPlaceStep() = default;
    // From now on each rewrite() lists there the pieces it changed, in order
    // (rewrite_piece() tells by its result).
    void list_rewrites(PieceRewrites* rewrites) { rewrites_ = rewrites; }
    // Rewrites out[from, end), whole lines of the text of the pass before (or
    // that text's last line), keeping the bytes after `end` behind them; returns
    // where the rewritten lines end. `written`: what the pass has written before them.
    virtual std::size_t rewrite(std::string& out, std::size_t from, std::size_t end, std::size_t written) = 0;
    // The same for out[from, end) read as a single piece; false, having left it, when the pass leaves it as it is.
    virtual bool rewrite_piece(std::string& out, std::size_t from, std::size_t end, std::size_t written) = 0;

protected:
    PieceRewrites* rewrites_ = nullptr;
};

// An InPlaceStep's work, piece by piece: `step.changes(piece)` says whether the
// pass writes anything else than the piece, `step.rewrite_piece(piece,
// piece_count, out, before)` writes that at the end of `out`. Nothing moves
// until a piece changes; from there on the lines are written again from a copy.
// Given `rewrites`, lists there the pieces changed.
template <class Step>
std::size_t rewrite_in_place(std::string& out, std::size_t from, std::size_t end, std::size_t written, Step& step,
                             std::string& scratch, PieceRewrites* rewrites);

// How many pieces `text` holds.
inline std::size_t count_pieces(std::string_view text) {
    PieceReader pieces(text);
    std::string_view piece;
    std::size_t count = 0;
    while (pieces.next(piece)) ++count;
    return count;
}

// The same for out[from, end) read as a single piece, which most lines are:
// false when the step leaves it as it is.
template <class Step>
bool rewrite_piece_in_place(std::string& out, std::size_t from, std::size_t end, std::size_t written, Step& step,
                            std::string& scratch) {
    if (!step.changes(std::string_view(out).substr(from, end - from))) return false;
    scratch.assign(out, from, std::string::npos);
    out.resize(from);
    const std::string_view moved(scratch);
    step.rewrite_piece(moved.substr(0, end - from), 1, out, WrittenBefore{written, from});
    out += moved.substr(end - from);
    return true;
}

template <class Step>
std::size_t rewrite_in_place(std::string& out, std::size_t from, std::size_t end, std::size_t written, Step& step,
                             std::string& scratch, PieceRewrites* rewrites) {
    JoinedPieceReader pieces(std::string_view(out).substr(from, end - from));
    std::string_view piece;
    // Writes a changed piece, the `index`-th of those given, and lists it.
    auto rewrite_piece = [&](std::string_view changed, std::size_t piece_count, std::size_t index, WrittenBefore before) {
        const std::size_t start = out.size();
        step.rewrite_piece(changed, piece_count, out, before);
        if (rewrites) rewrites->push_back({index, piece_count, count_pieces(std::string_view(out).substr(start))});
    };
    for (std::size_t index = 0; pieces.next(piece); index += pieces.pieces()) {
        if (!step.changes(piece)) continue;
        const std::size_t at = from + pieces.position() - piece.size();
        scratch.assign(out, at, std::string::npos);
        out.resize(at);
        const std::string_view moved(scratch);
        JoinedPieceReader rest(moved.substr(0, end - at));
        const WrittenBefore before{written, from};
        rest.next(piece);
        rewrite_piece(piece, rest.pieces(), index, before);
        for (index += rest.pieces(); rest.next(piece); index += rest.pieces()) {
            if (step.changes(piece))
                rewrite_piece(piece, rest.pieces(), index, before);
            else
                out += piece;
        }
        const std::size_t new_end = out.size();
        out += moved.substr(end - at);
        return new_end;
    }
    return end;
}

}  // namespace vorn::prep
