// Program labels, the PLC program, program ends, subroutines and the starting and
// stopping of motion programs. Pass 1 builds the program label table; pass 2
// resolves label names against it through the scanner's label-reference mode.
#include <algorithm>
#include <string>
#include <string_view>

#include "output/hllcodes.h"
#include "compile/punctuation.h"
#include "compile/word_reference.h"
#include "stmt/operand.h"
#include "stmt/structure_compilers.h"

namespace vorn {
namespace {

constexpr std::string_view plc_program_name = "plc_program";

// Tokens the pass-1 forms read after "(" while looking for ")".
constexpr int call_tokens_at_most = 3;
constexpr int run_stop_tokens_at_most = 5;

bool program_open(const ProgramEndCounts& counts) { return counts.program_labels == counts.ends + 1; }

bool table_has_room(Context& context) {
    if (context.records.counts.program_labels < static_cast<int32_t>(ProgramRecords::label_capacity)) return true;
    return refuse_here(context.scanner, Message::TOO_MANY_PROGRAMS);
}

// A program starts. Pass 1 enters it into the program label table; pass 2
// refuses a name defined twice and a start while the previous program is open.
bool start_program(Context& context, const std::string& name) {
    ProgramRecords& records = context.records;
    if (context.pass == Pass::one) {
        records.labels.push_back({.name = name,
                                  .instruction_index = context.instruction_counter,
                                  .source_line = context.scanner.source_line_number,
                                  .contains_ret = false});
    } else {
        if (std::find(records.pass_2_labels.begin(), records.pass_2_labels.end(), name) != records.pass_2_labels.end())
            return refuse_here(context.scanner, Message::LABEL_DUPLICATED);
        if (records.counts.program_labels != records.counts.ends)
            return refuse_here(context.scanner, Message::END_EXPECTED);
        records.pass_2_labels.push_back(name);
    }
    ++records.counts.program_labels;
    return true;
}

// The next token, a known program label name becoming LABEL_REF.
void read_in_label_reference_mode(Scanner& scanner) {
    scanner.label_reference_mode = true;
    scanner.next_token();
    scanner.label_reference_mode = false;
}

// Reads the next token as a program label name: the label, or null after message
// 53 (also after the scanner's own message for an unknown word) or when the
// label's index does not fit the word that would carry it.
const ProgramLabel* read_label_reference(Context& context) {
    Scanner& scanner = context.scanner;
    read_in_label_reference_mode(scanner);
    if (scanner.kind != TokenKind::LABEL_REF) {
        // Also after the scanner refused an unknown word: both messages stand.
        refuse_at(context, Message::INVALID_LABEL, token_place(scanner));
        return nullptr;
    }
    const ProgramLabel& label = context.records.labels[static_cast<size_t>(scanner.found_label)];
    if (!reference_fits_word(label.instruction_index)) {
        refuse_token(scanner, Message::NUMBER_OUT_OF_RANGE);
        return nullptr;
    }
    return &label;
}

bool expect_rparen(Context& context) { return expect_next(context.scanner, TokenKind::RPAREN, Message::MISSING_RPAREN); }

// Pass 1 knows no label yet: after "(" it passes over the arguments, the first
// token read in label-reference mode, up to ")" or `most_tokens` tokens.
void skip_label_arguments(Context& context, int most_tokens) {
    Scanner& scanner = context.scanner;
    if (!scanner.expect_lparen()) return;
    read_in_label_reference_mode(scanner);
    for (int read = 1; read < most_tokens && scanner.kind != TokenKind::RPAREN; ++read) scanner.next_token();
    context.instruction.start(hllcode::pass_1_marker);
}

}  // namespace

void define_label(Context& context, int) {
    const std::string name(context.scanner.word);
    if (!table_has_room(context)) return;
    if (name.size() > ProgramRecords::label_name_limit) {
        refuse_here(context.scanner, Message::LABEL_TOO_LONG);
        return;
    }
    start_program(context, name);
}

void define_plc_program(Context& context, int) {
    Scanner& scanner = context.scanner;
    if (!table_has_room(context)) return;
    if (scanner.current != ':') {
        refuse_here(context.scanner, Message::MISSING_COLON);
        return;
    }
    const SourcePlace keyword = token_place(scanner);
    scanner.next_char();
    if (!start_program(context, std::string(plc_program_name))) return;
    context.records.plc_start_index = context.instruction_counter;
    if (context.pass == Pass::one) return;
    context.plc_section = true;
    if (context.records.plc_start_index > largest_plc_start_index)
        refuse_at(context, Message::NUMBER_OUT_OF_RANGE, keyword);
}

void compile_end(Context& context, int) {
    ProgramEndCounts& counts = context.records.counts;
    if (program_open(counts)) {
        ++counts.ends;
        context.instruction.start(hllcode::end_program);
        return;
    }
    refuse_here(context.scanner,
                counts.ends + 1 >= counts.program_labels ? Message::END_WITHOUT_LABEL : Message::LABEL_WITHOUT_END);
}

void compile_no_argument(Context& context, int hllcode) {
    if (!context.scanner.expect_lparen() || !expect_rparen(context)) return;
    context.instruction.start(hllcode);
}

// "ret" marks the open program as a subroutine.
void compile_ret_pass_1(Context& context, int hllcode) {
    compile_no_argument(context, hllcode);
    ProgramRecords& records = context.records;
    if (context.scanner.kind == TokenKind::ERROR || !program_open(records.counts)) return;
    const size_t open_program = static_cast<size_t>(records.counts.ends);
    if (open_program < records.labels.size()) records.labels[open_program].contains_ret = true;
}

void compile_call(Context& context, int hllcode) {
    if (!context.scanner.expect_lparen()) return;
    const ProgramLabel* label = read_label_reference(context);
    if (!label) return;
    if (!label->contains_ret) {
        refuse_token(context.scanner, Message::CANNOT_CALL_WITHOUT_RET);
        return;
    }
    if (!expect_rparen(context)) return;
    context.instruction.start(hllcode);
    context.instruction.append(label->instruction_index);
}

void compile_call_pass_1(Context& context, int) { skip_label_arguments(context, call_tokens_at_most); }

// "run_m_program" / "stop_m_program" (name [, name2]): word 0 the number of
// names, then their indices, the smaller first.
void compile_run_stop(Context& context, int hllcode) {
    Scanner& scanner = context.scanner;
    Instruction& instruction = context.instruction;
    if (!scanner.expect_lparen()) return;
    instruction.start(hllcode);
    instruction.append(0);
    for (;;) {
        const ProgramLabel* label = read_label_reference(context);
        if (!label) return;
        // A subroutine returns to a caller; it cannot run as a motion program.
        if (hllcode == hllcode::run_program && label->contains_ret) {
            refuse_token(scanner, Message::CANNOT_RUN_SUBROUTINE);
            return;
        }
        instruction.append(label->instruction_index);
        scanner.next_token();
        if (scanner.kind == TokenKind::RPAREN) break;
        if (scanner.kind != TokenKind::COMMA || instruction.word_count == 3) {
            expect_current(scanner, TokenKind::RPAREN, Message::MISSING_RPAREN);  // reports what stands there instead
            return;
        }
    }
    instruction.words[0] = instruction.word_count - 1;
    if (instruction.word_count == 3) {
        if (instruction.words[1] == instruction.words[2]) scanner.report_warning_at_token(Message::SAME_LABEL);
        if (instruction.words[1] > instruction.words[2]) std::swap(instruction.words[1], instruction.words[2]);
    }
}

void compile_run_stop_pass_1(Context& context, int) { skip_label_arguments(context, run_stop_tokens_at_most); }

}  // namespace vorn
