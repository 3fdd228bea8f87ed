// IF/ELSE/ENDIF and WHILE/WEND. Pass 1 finds every forward distance with the
// stack of open structures and stores it by the statement's ordinal; pass 2
// reads it back. Both passes refuse the same misplaced closing words, so that
// both count the same instructions.
#include <algorithm>
#include <optional>

#include "compile/word_reference.h"
#include "output/hllcodes.h"
#include "stmt/condition.h"
#include "stmt/operand.h"
#include "stmt/structure_compilers.h"

namespace vorn {
namespace {

using JumpArray = std::array<JumpRecord, StructureRecords::array_capacity>;

// What tells "if" and "while" apart.
struct OpeningWord {
    // Matched against the entries of the shared stack, so one list of open structures can serve
    // both words.
    StructureKind kind;
    int32_t ProgramEndCounts::*count;  // its ordinals
    // A member pointer, like `count`, so that compile_opening can work on the records of either
    // word without branching on the kind.
    JumpArray StructureRecords::*jumps;
    Message stack_overflow;   // fatal
    Message array_overflow;   // fatal
    Message missing_closing;  // its closing word never came
};

constexpr OpeningWord if_word = {StructureKind::if_block, &ProgramEndCounts::ifs, &StructureRecords::ifs,
                                 Message::IF_STACK_OVERFLOW, Message::IF_ARRAY_OVERFLOW,
                                 Message::MISSING_ENDIF};
constexpr OpeningWord while_word = {StructureKind::while_loop, &ProgramEndCounts::whiles, &StructureRecords::whiles,
                                    Message::WHILE_STACK_OVERFLOW, Message::WHILE_ARRAY_OVERFLOW, Message::MISSING_WEND};

int32_t current_index(const Context& context) { return context.instruction_counter; }

// The distance from the statement whose next index is `index_after` to the
// instruction after the current statement.
int32_t distance_past_current(const Context& context, int32_t index_after) {
    // With "if" at 10 the next index is 11; an "endif" at 14 gives 14 - 11 + 2 = 5, and 10 + 5 =
    // 15 is the instruction after it. The 2 makes up for measuring from the opening statement
    // itself and for landing past the current one.
    return current_index(context) - index_after + 2;
}

// Ordinals start at 0, so one equal to the capacity is already outside the jump arrays. Test
// before indexing them.
bool is_overflowing(int32_t ordinal) { return ordinal >= static_cast<int32_t>(StructureRecords::array_capacity); }

void open_structure(Context& context, const OpeningWord& word, int32_t ordinal, SourcePlace keyword) {
    std::vector<OpenStructure>& open = context.records.structure.open;
    // Both kinds share one stack, but the limit applies to each kind separately: open "while"
    // loops use up none of the room for "if".
    auto already_open = std::count_if(open.begin(), open.end(),
                                      [&](const OpenStructure& structure) { return structure.kind == word.kind; });
    if (already_open >= static_cast<std::ptrdiff_t>(StructureRecords::open_capacity))
        context.diagnostics.fatal_error(word.stack_overflow);
    open.push_back({.kind = word.kind,
                    .ordinal = ordinal,
                    .index_after = current_index(context) + 1,
                    .line_number = keyword.line_number,
                    .column = keyword.column});
}

// "if" or "while" (condition).
void compile_opening(Context& context, const OpeningWord& word) {
    // Taken before the condition is read, because the scanner moves on and later messages must
    // still point at the keyword.
    const SourcePlace keyword = token_place(context.scanner);
    if (!compile_conditional_instruction(context)) return;
    int32_t& count = context.records.counts.*word.count;
    const int32_t ordinal = count;
    // Pass 2 reads the array here and must check first; pass 1 writes it only at the closing word
    // and checks there.
    if (context.pass == Pass::two && is_overflowing(ordinal)) context.diagnostics.fatal_error(word.array_overflow);
    open_structure(context, word, ordinal, keyword);
    // Counted before any refusal below, so that a refused statement still uses up its ordinal and
    // the next one finds its own record.
    ++count;
    if (context.pass == Pass::one) {
        context.instruction.hllcode = hllcode::pass_1_marker;
        return;
    }
    const JumpRecord& jump = (context.records.structure.*word.jumps)[static_cast<size_t>(ordinal)];
    // Pass 1 fills a record only when the closing word arrives, so a zero hllcode means the
    // structure was never closed.
    if (jump.hllcode == 0) {
        refuse_at(context, word.missing_closing, keyword);
        return;
    }
    if (!reference_fits_word(jump.distance)) {
        refuse_at(context, Message::NUMBER_OUT_OF_RANGE, keyword);
        return;
    }
    // The hllcode comes from pass 1 too: at "if" it is not yet known whether an "else" will
    // follow.
    context.instruction.hllcode = jump.hllcode;
    context.instruction.words[2] = jump.distance;
}

// The innermost open structure when the closing word just read belongs to it;
// otherwise the word is refused (message at the word) and the result is null.
OpenStructure* closed_structure(Context& context, StructureKind kind, bool is_else) {
    std::vector<OpenStructure>& open = context.records.structure.open;
    Scanner& scanner = context.scanner;
    // This also covers an empty stack, which makes the back() below valid. The pointer returned
    // goes into the vector, so it holds only until the next push or pop.
    const bool any_open = std::any_of(open.begin(), open.end(), [&](const OpenStructure& s) { return s.kind == kind; });
    if (!any_open) {
        refuse_token(scanner, kind == StructureKind::if_block ? Message::MISSING_IF : Message::MISSING_WHILE);
        return nullptr;
    }
    OpenStructure& innermost = open.back();
    if (innermost.kind != kind) {
        // Structures may nest but not cross: the inner one must be closed first.
        refuse_token(scanner, innermost.kind == StructureKind::if_block ? Message::MISSING_ENDIF
                                                                                : Message::MISSING_WEND);
        return nullptr;
    }
    // A second "else" for the same "if" is answered as if the first "if" still lacked its "endif".
    if (is_else && innermost.has_else) {
        refuse_token(scanner, Message::MISSING_ENDIF);
        return nullptr;
    }
    return &innermost;
}

}  // namespace

void compile_if(Context& context, int) { compile_opening(context, if_word); }

void compile_while(Context& context, int) { compile_opening(context, while_word); }

void compile_else(Context& context, int) {
    OpenStructure* structure = closed_structure(context, StructureKind::if_block, true);
    if (!structure) return;
    ProgramEndCounts& counts = context.records.counts;
    // Set in both passes, since each must refuse a second "else" to keep the numbering of `elses`
    // equal.
    structure->has_else = true;
    if (context.pass == Pass::one) {
        structure->else_ordinal = counts.elses;
        structure->index_after_else = current_index(context) + 1;
        // The false branch of "if" starts after the "else" instruction. With "if" at 10 and "else"
        // at 14 this is 14 - 11 + 2 = 5, index 15. It waits in the open structure until "endif"
        // writes the record.
        structure->distance_to_else = distance_past_current(context, structure->index_after);
        context.instruction.start(hllcode::pass_1_marker);
    } else {
        if (is_overflowing(counts.elses)) context.diagnostics.fatal_error(Message::ELSE_ARRAY_OVERFLOW);
        // Found by counting alone: pass 2 meets the accepted "else" words in the order in which
        // pass 1 numbered them.
        const int32_t distance = context.records.structure.elses[static_cast<size_t>(counts.elses)].distance;
        if (reference_fits_word(distance)) {
            context.instruction.start(hllcode::else_branch);
            context.instruction.append(distance);
        } else {
            refuse_token(context.scanner, Message::NUMBER_OUT_OF_RANGE);
        }
    }
    ++counts.elses;
}

void compile_endif(Context& context, int) {
    OpenStructure* innermost = closed_structure(context, StructureKind::if_block, false);
    if (!innermost) return;
    // Copied because pop_back ends the life of the element that `innermost` points to.
    const OpenStructure structure = *innermost;
    context.records.structure.open.pop_back();
    if (context.pass == Pass::one) {
        StructureRecords& records = context.records.structure;
        if (is_overflowing(structure.ordinal)) context.diagnostics.fatal_error(if_word.array_overflow);
        // Records are filled in closing order but indexed by opening order: with two nested "if",
        // the first "endif" writes record 1 and the second record 0.
        JumpRecord& if_jump = records.ifs[static_cast<size_t>(structure.ordinal)];
        if (structure.has_else) {
            // Both records are settled here: "else" jumps past "endif", while "if" jumps past
            // "else". With "else" at 14 and "endif" at 18 the first distance is 18 - 15 + 2 = 5,
            // index 19.
            if (is_overflowing(structure.else_ordinal)) context.diagnostics.fatal_error(Message::ELSE_ARRAY_OVERFLOW);
            records.elses[static_cast<size_t>(structure.else_ordinal)] = {
                hllcode::else_branch, distance_past_current(context, structure.index_after_else)};
            if_jump = {hllcode::if_with_else, structure.distance_to_else};
        } else {
            if_jump = {hllcode::if_without_else, distance_past_current(context, structure.index_after)};
        }
    }
    ++context.records.counts.endifs;
    context.instruction.start(context.pass == Pass::one ? hllcode::pass_1_marker : hllcode::endif);
}

void compile_wend(Context& context, int) {
    OpenStructure* innermost = closed_structure(context, StructureKind::while_loop, false);
    if (!innermost) return;
    // Copied before the pop, as in compile_endif.
    const OpenStructure structure = *innermost;
    context.records.structure.open.pop_back();
    if (context.pass == Pass::one) {
        if (is_overflowing(structure.ordinal)) context.diagnostics.fatal_error(while_word.array_overflow);
        // The exit distance leads past "wend": a loop opened at 20 and closed at 25 stores 25 - 21
        // + 2 = 6, index 26. Pass 2 puts it into the "while" instruction; "wend" itself gets no
        // distance.
        context.records.structure.whiles[static_cast<size_t>(structure.ordinal)] = {
            hllcode::while_loop, distance_past_current(context, structure.index_after)};
    }
    ++context.records.counts.wends;
    context.instruction.start(context.pass == Pass::one ? hllcode::pass_1_marker : hllcode::wend);
}

}  // namespace vorn
