/*
 * Rebuilds the text of a program from the bytes of a download file. The bytes are split into
 * instructions, and SourceWriter then makes several passes over them: it settles the compile
 * settings, finds the programs and their labels, pairs the blocks, and writes the statements. The
 * passes share left_out_: an instruction that cannot stand is marked there and ends up as a
 * comment with its code and words. A contradiction that concerns the file as a whole, such as
 * output masks of two lengths, ends the work with a refusal and no text.
 */
#include "decompile/source_program.h"

#include <algorithm>
#include <map>
#include <optional>

#include "decompile/command_text.h"
#include "decompile/statement_text.h"
#include "motion/value_list_checks.h"
#include "output/command_codes.h"
#include "output/download_file.h"
#include "output/format.h"
#include "output/hllcodes.h"
#include "stmt/arithmetic_rows.h"
#include "stmt/operand.h"

namespace vorn::decompile {
namespace {

using std::optional;
using std::string;

constexpr int most_programs = 99;       // labels, the PLC program's included
constexpr int most_open_blocks = 256;   // IF, ELSE and WHILE stacks
constexpr int most_blocks = 1024;       // IFs, ELSEs, WHILEs of a program
constexpr uint16_t no_plc_program = 0xFFFF;
constexpr int index_comment_every = 10;

// The instructions that test a condition; a nonzero word 1 in one of them counts as evidence of
// TURBO in settle_settings.
bool reads_condition(int hllcode) {
    return hllcode == hllcode::if_without_else || hllcode == hllcode::if_with_else ||
           hllcode == hllcode::while_loop || hllcode == hllcode::wait_until;
}

// The assignments to a user variable carry the ADC channel word in word 1.
bool carries_channel(int hllcode) {
    if (hllcode == hllcode::assign_constant || hllcode == hllcode::assign_register ||
        hllcode == hllcode::assign_table_element)
        return true;
    for (const ArithmeticFunction& function : arithmetic_functions)
        if (function.hllcode == hllcode) return true;
    // A row can compile to either of two codes, so both the plain and the negated one are
    // compared.
    for (const arithmetic_rows::ArithmeticRow& row : arithmetic_rows::arithmetic_table)
        if (row.hllcode == hllcode || row.negated_hllcode == hllcode) return true;
    return false;
}

// The value lists TURBO refuses, by their command code.
bool refused_by_turbo(uint16_t command) {
    // A command code found in no value list counts as not refused.
    for (const value_list_rows::ValueList& list : value_list_rows::value_lists)
        if (list.command_code == command) return value_list_rows::turbo_refuses(list.statement);
    return false;
}

// The instructions forbidden in the PLC program.
bool refused_in_plc(int hllcode) {
    // find_programs marks these as left out when they stand between the PLC program's label and
    // its END, so they are written as comments there.
    return hllcode == hllcode::command || hllcode == hllcode::delay || hllcode == hllcode::wait_until_rtc ||
           hllcode == hllcode::call || hllcode == hllcode::ret || hllcode == hllcode::plc_entry;
}

// A record is one byte of hllcode, one byte of word count and then that many words, low byte
// first: 05 01 34 12 is hllcode 5 with the word 0x1234. Precondition: the bytes hold the words
// each count announces.
std::vector<InstructionView> read_instructions(std::string_view bytes, std::vector<uint16_t>& words) {
    size_t total = 0;
    for (size_t at = DownloadFile::header_size; at + 2 <= bytes.size();) {
        const size_t count = static_cast<unsigned char>(bytes[at + 1]);
        total += count;
        at += 2 + 2 * count;
    }
    // Sized once from the first pass, because the views made below point into this storage and a
    // later reallocation would leave them dangling.
    words.resize(total);
    std::vector<InstructionView> instructions;
    size_t next = 0;
    for (size_t at = DownloadFile::header_size; at + 2 <= bytes.size();) {
        const size_t count = static_cast<unsigned char>(bytes[at + 1]);
        for (size_t i = 0; i < count; ++i)
            words[next + i] = static_cast<uint16_t>(static_cast<unsigned char>(bytes[at + 2 + 2 * i]) |
                                                    (static_cast<unsigned char>(bytes[at + 3 + 2 * i]) << 8));
        instructions.push_back({static_cast<uint32_t>(instructions.size()), static_cast<unsigned char>(bytes[at]),
                                std::span<const uint16_t>(words.data() + next, count)});
        next += count;
        at += 2 + 2 * count;
    }
    return instructions;
}

// A stretch of instructions from label to end, both included. The subroutine and plc flags must be
// settled before the name, which is derived from them.
struct Program {
    uint32_t label = 0;  // its first instruction
    uint32_t end = 0;    // its END
    bool subroutine = false;
    bool plc = false;
    string name;
};

// Writes one file and is meant for a single call of write(), since the passes append to members
// that are not reset. The words the instructions view belong to the caller and must outlive it.
class SourceWriter {
public:
    SourceWriter(std::vector<InstructionView> instructions, bool turbo)
        : instructions_(std::move(instructions)), left_out_(instructions_.size(), false) {
        settings_.turbo = turbo;
    }

    // The passes build on one another: text() needs the settings to choose statement forms, the
    // labels to name programs, and the marks and links that find_programs and match_blocks leave
    // behind.
    SourceProgram write() {
        SourceProgram result;
        if (instructions_.empty() || instructions_[0].hllcode != hllcode::plc_entry ||
            instructions_[0].words.size() != 1) {
            result.refusal = "the first instruction is not the PLC entry every download file starts with";
            return result;
        }
        if (const optional<string> refusal = settle_settings()) {
            result.refusal = *refusal;
            return result;
        }
        if (const optional<string> refusal = find_programs()) {
            result.refusal = *refusal;
            return result;
        }
        match_blocks();
        result.settings = settings_;
        result.text = text();
        // Counted after text() because writing marks further instructions, namely those for which
        // no statement is found.
        result.instructions_left_out = static_cast<int>(std::count(left_out_.begin(), left_out_.end(), true));
        return result;
    }

private:
    // TURBO where a register class or ADC channel word says so; the expansion
    // count from the length of the output masks; the reset signature from the
    // words of a reset command. TURBO refuses the encoder filter and error halt commands.
    optional<string> settle_settings() {
        // These keep the index of the first instruction that shows each fact, so that a refusal
        // can point at it.
        std::optional<int> masks;
        std::optional<uint32_t> turbo_evidence, refused_in_turbo, reset_command;
        for (const InstructionView& instruction : instructions_) {
            const int code = instruction.hllcode;
            const auto& w = instruction.words;
            if (w.size() >= 2 && w[1] != 0 && (reads_condition(code) || carries_channel(code)) && !turbo_evidence)
                turbo_evidence = instruction.index;
            const bool command = code == hllcode::command && !w.empty();
            if (command && !refused_in_turbo && refused_by_turbo(w[0])) refused_in_turbo = instruction.index;
            // A reset command counts here when its two words after the code are equal and fit in a
            // byte. The first sets the signature in place of the default, and a later one with
            // another value is a contradiction.
            if (command && w[0] == command_code::reset && w.size() == 3 && w[1] == w[2] && w[1] <= 255) {
                if (reset_command && w[1] != settings_.reset_signature)
                    return format("its reset commands carry different signatures (%d and %d at instruction %u)",
                                  settings_.reset_signature, w[1], instruction.index);
                settings_.reset_signature = w[1];
                reset_command = instruction.index;
            }
            int found = 0;
            if (code == hllcode::output_on || code == hllcode::output_off) found = static_cast<int>(w.size()) / 2;
            // The command code takes the first word, so it is subtracted before halving; command
            // already guarantees that there is one.
            if (command && w[0] == command_code::inp_state) found = static_cast<int>(w.size() - 1) / 2;
            // Instructions without masks must not take part in the comparison of lengths.
            if (found == 0) continue;
            if (masks && *masks != found)
                return format("its output masks differ in length (%d and %d masks at instruction %u)", *masks, found,
                              instruction.index);
            masks = found;
        }
        // An output instruction of 4 words holds 2 masks and means no expansion; one of 8 words
        // holds 4 masks and gives 4 / 4 = 1 unit, and 8 masks give 2. With no masks in the file
        // the count keeps its default of 0.
        if (masks) settings_.io_expansion_count = *masks == 2 ? 0 : *masks / 4;
        reset_signature_shown_ = reset_command.has_value();
        // Evidence found in the file comes first, then the caller's switch. Evidence alone turns
        // TURBO on even when the switch was not given.
        if (refused_in_turbo && turbo_evidence)
            return format("instruction %u needs TURBO, which refuses the command at instruction %u", *turbo_evidence,
                          *refused_in_turbo);
        if (refused_in_turbo && settings_.turbo)
            return format("/turbo refuses the command at instruction %u", *refused_in_turbo);
        if (turbo_evidence) settings_.turbo = true;
        return std::nullopt;
    }

    // The programs end at their END instructions; a program's label stands
    // where a call, run, stop or the PLC entry names it, else at its start.
    optional<string> find_programs() {
        // Starts at 1 because instruction 0 is the PLC entry and belongs to no program.
        // Instructions after the last END get no program either, but text() still writes them.
        uint32_t start = 1;
        for (const InstructionView& instruction : instructions_) {
            if (instruction.index == 0 || instruction.hllcode != hllcode::end_program) continue;
            programs_.push_back({start, instruction.index, false, false, {}});
            start = instruction.index + 1;
        }
        if (programs_.size() > static_cast<size_t>(most_programs))
            return format("it holds %zu programs, a program file at most %d", programs_.size(), most_programs);
        const uint16_t plc = instructions_[0].words[0];
        if (plc != no_plc_program) {
            // The entry may name an instruction inside a program rather than its first one; the
            // label then moves there. Index 0 lies in no program and so leads to a refusal.
            Program* program = program_holding(plc);
            if (!program) return format("its PLC entry names instruction %u, where no program starts", plc);
            program->plc = true;
            program->label = plc;
        }
        for (Program& program : programs_) {
            // Runs from the label to END: one return instruction anywhere in it makes the program
            // a subroutine, which decides both its name and which statements may name it.
            for (uint32_t i = program.label; i <= program.end; ++i) {
                if (instructions_[i].hllcode == hllcode::ret) program.subroutine = true;
                if (program.plc && refused_in_plc(instructions_[i].hllcode)) left_out_[i] = true;
            }
            // The index in the name keeps names apart: a program labelled at 12 becomes sub_0012
            // if it returns and p_0012 otherwise.
            program.name = program.plc ? "plc_program" : format(program.subroutine ? "sub_%04u" : "p_%04u", program.label);
        }
        return std::nullopt;
    }

    // The program that holds the instruction at `index`. The compiler refuses a
    // label beyond instruction 65,535, so a word names the index it holds.
    Program* program_holding(uint32_t index) {
        for (Program& program : programs_)
            if (program.label <= index && index <= program.end) return &program;
        return nullptr;
    }

    // The word must equal a label exactly; an index in the middle of a program gives nothing. A
    // call needs a subroutine, a run needs a program that is not one, and a stop accepts both.
    optional<string> label(uint16_t word, LabelUse use) const {
        for (const Program& program : programs_) {
            if (program.label != word) continue;
            if ((use == LabelUse::call && !program.subroutine) || (use == LabelUse::run && program.subroutine)) break;
            return program.name;
        }
        return std::nullopt;
    }

    // Pairs IF, ELSE and ENDIF, WHILE and WEND as the compiler's stacks do and
    // checks each distance; a pair that does not stand is left out.
    void match_blocks() {
        // 0 can mean no link because instruction 0 is the PLC entry and is never part of a block.
        next_of_block_.assign(instructions_.size(), 0);
        // A block still waiting for its end. The else_index is filled once its ELSE has been
        // accepted, which also keeps a second ELSE from being paired with it.
        struct Open {
            uint32_t index;
            int hllcode;
            std::optional<uint32_t> else_index;
        };
        std::vector<Open> open;
        int ifs = 0, elses = 0, whiles = 0;
        // The distance a block instruction at `from` carries to the one at `to` that closes it.
        auto distance_to = [](uint32_t from, uint32_t to) { return static_cast<uint16_t>(to - from + 1); };
        // Only the innermost open block is considered for an ELSE or an end. An IF or WHILE that
        // is refused is not pushed, so its ELSE and end are then checked against the enclosing
        // block. The size test of 4 words also protects the later reads of word 2.
        for (const InstructionView& instruction : instructions_) {
            const uint32_t i = instruction.index;
            const auto& w = instruction.words;
            switch (instruction.hllcode) {
            case hllcode::if_without_else:
            case hllcode::if_with_else:
                if (++ifs > most_blocks || open.size() >= static_cast<size_t>(most_open_blocks) || w.size() < 4) left_out_[i] = true;
                else open.push_back({i, instruction.hllcode, std::nullopt});
                break;
            case hllcode::while_loop:
                if (++whiles > most_blocks || open.size() >= static_cast<size_t>(most_open_blocks) || w.size() < 4) left_out_[i] = true;
                else open.push_back({i, instruction.hllcode, std::nullopt});
                break;
            case hllcode::else_branch:
                // The IF's word 2 must lead exactly here, counting both ends: an IF at 10 with its
                // ELSE at 14 carries 5. The order of the tests matters, since the block is read
                // only after the stack is known not to be empty.
                if (w.size() == 1 && !open.empty() && open.back().hllcode == hllcode::if_with_else &&
                    !open.back().else_index && ++elses <= most_blocks &&
                    instructions_[open.back().index].words[2] == distance_to(open.back().index, i)) {
                    open.back().else_index = i;
                    next_of_block_[open.back().index] = i;
                } else {
                    left_out_[i] = true;
                }
                break;
            case hllcode::endif:
            case hllcode::wend: {
                const bool endif = instruction.hllcode == hllcode::endif;
                // ENDIF and WEND carry no words of their own, so the check rests on the distance
                // in the instruction before them: the ELSE's word 0 if the IF has one, otherwise
                // word 2 of the IF or WHILE. If it fails, the block stays open and a later end may
                // still close it.
                bool stands = w.empty() && !open.empty();
                if (stands) {
                    const Open& block = open.back();
                    if (endif && block.hllcode == hllcode::if_with_else)
                        stands = block.else_index && instructions_[*block.else_index].words[0] == distance_to(*block.else_index, i);
                    else if (endif)
                        stands = block.hllcode == hllcode::if_without_else && instructions_[block.index].words[2] == distance_to(block.index, i);
                    else
                        stands = block.hllcode == hllcode::while_loop && instructions_[block.index].words[2] == distance_to(block.index, i);
                }
                if (!stands) {
                    left_out_[i] = true;
                    break;
                }
                // Links the end from the ELSE when there is one, giving the chain IF, ELSE, ENDIF
                // that text() follows when it leaves a block out.
                next_of_block_[open.back().else_index.value_or(open.back().index)] = i;
                open.pop_back();
                break;
            }
            default: break;
            }
        }
        // Blocks never closed, and the ELSE of an IF whose ENDIF was left out, leave their statements out.
        for (const Open& block : open) {
            left_out_[block.index] = true;
            if (block.else_index) left_out_[*block.else_index] = true;
        }
    }

    static string words_text(const InstructionView& instruction) {
        string text;
        for (uint16_t word : instruction.words) text += format(" %04X", word);
        return text;
    }

    // Gives the statement for one instruction, or nothing when no form compiles to it. ELSE, ENDIF
    // and WEND need no check here because match_blocks has already compared their words and
    // distances.
    optional<string> block_text(const InstructionView& instruction) {
        switch (instruction.hllcode) {
        case hllcode::if_without_else:
        case hllcode::if_with_else:
        case hllcode::while_loop: {
            optional<string> condition = condition_text(instruction, settings_);
            if (!condition) return condition;
            return (instruction.hllcode == hllcode::while_loop ? "while " : "if ") + *condition;
        }
        case hllcode::else_branch: return "else";
        case hllcode::endif: return "endif";
        case hllcode::wend: return "wend";
        case hllcode::command:
        case hllcode::output_on:
        case hllcode::output_off: return command_text(instruction, settings_);
        default: {
            // Lets statement_text ask for a program's name without knowing the list of programs; a
            // word that names no suitable label gives nothing.
            const LabelLookup lookup = [this](uint16_t word, LabelUse use) { return label(word, use); };
            return statement_text(instruction, settings_, lookup);
        }
        }
    }

    // An arctan assignment whose copy stands in the same program after it.
    bool starts_arctan_pair(size_t i) const {
        // The caller has already tested the first instruction's own mark; this looks at the one
        // after it, which must exist and not be left out.
        if (instructions_[i].hllcode != hllcode::assign_arctan || i + 1 >= instructions_.size() || left_out_[i + 1])
            return false;
        // A label on the second instruction would be lost if both were written as one statement.
        return std::none_of(programs_.begin(), programs_.end(),
                            [&](const Program& program) { return program.label == i + 1; });
    }

    string text() {
        string out;
        out.reserve(instructions_.size() * 24);  // about the length of a statement
        out += "; Written back from a download file by vorndump --source.\n";
        out += format("; Compile with vornc%s", settings_.turbo ? " /turbo" : "");
        out += format(", %d I/O expansion units (the setting IOExp)", settings_.io_expansion_count);
        if (reset_signature_shown_) out += format(", reset signature %d (the setting ResetSignature)", settings_.reset_signature);
        out += ".\n";
        if (instructions_[0].words[0] == no_plc_program) out += "; The file has no PLC program: vornc reports it missing.\n";
        // Advances with i, as the programs are stored in file order. A label is written where it
        // equals i, which for the PLC program may be after the first instruction of its stretch.
        size_t next_program = 0;
        int depth = 0;
        for (size_t i = 1; i < instructions_.size(); ++i) {
            const InstructionView& instruction = instructions_[i];
            while (next_program < programs_.size() && programs_[next_program].end < i) ++next_program;
            if (next_program < programs_.size() && programs_[next_program].label == i)
                out += "\n" + programs_[next_program].name + ":\n";
            optional<string> statement;
            // One statement stands for both instructions, so i steps over the second. If no pair
            // text is found, the first is tried alone below. The reference to the first
            // instruction stays in use for the indentation.
            if (!left_out_[i] && starts_arctan_pair(i)) {
                statement = arctan_pair_text(instruction, instructions_[i + 1], settings_);
                if (statement) ++i;
            }
            if (!left_out_[i] && !statement) statement = block_text(instruction);
            if (!statement) {
                // Also reached for instructions marked earlier. Following the links marks the ELSE
                // and the end, which come later in the file and are not yet written, so the depth
                // stays balanced.
                left_out_[i] = true;
                // An IF or WHILE left out takes its ELSE and its end along.
                for (uint32_t next = next_of_block_[i]; next != 0; next = next_of_block_[next]) left_out_[next] = true;
                out += format("; instruction %zu: hllcode %d, words%s: no statement compiles to it\n", i,
                              instruction.hllcode, words_text(instruction).c_str());
                continue;
            }
            const int code = instruction.hllcode;
            // An ELSE steps back here and forward again after its line, so it lines up with its
            // IF: inside one IF the depth goes 1, 0, 1, giving 4 spaces for else and 8 for the
            // statements around it.
            if (code == hllcode::endif || code == hllcode::wend || code == hllcode::else_branch) --depth;
            const int indent = code == hllcode::end_program ? 0 : std::max(depth, 0) + 1;
            out.append(static_cast<size_t>(4 * indent), ' ');
            out += *statement;
            // For an arctan pair i is already the second instruction, so a pair at 19 and 20 gets
            // the comment 20, and one at 20 and 21 gets none.
            if (i % index_comment_every == 0) out += "  ; " + std::to_string(i);
            out += '\n';
            if (code == hllcode::if_without_else || code == hllcode::if_with_else || code == hllcode::while_loop ||
                code == hllcode::else_branch)
                ++depth;
        }
        return out;
    }

    // Declared before left_out_ because members are initialised in this order and the constructor
    // takes the size of left_out_ from it.
    std::vector<InstructionView> instructions_;
    std::vector<bool> left_out_;
    std::vector<uint32_t> next_of_block_;  // an IF's ELSE or end, an ELSE's end, a WHILE's WEND; 0 for none
    std::vector<Program> programs_;
    CompileSettings settings_;
    bool reset_signature_shown_ = false;  // a reset command says it
};

}  // namespace

SourceProgram write_source(std::string_view bytes, bool turbo) {
    // Owned here so that the words outlive the writer, whose instructions are views into them; the
    // result carries its text as a string of its own.
    std::vector<uint16_t> words;
    return SourceWriter(read_instructions(bytes, words), turbo).write();
}

}  // namespace vorn::decompile
