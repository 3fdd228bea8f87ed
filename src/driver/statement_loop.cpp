/*
 * Compiles the prepared program statement by statement until the look-ahead is the end marker. A
 * statement is either taken from what pass 1 kept or read and dispatched by its first token. Both
 * ways end in one finishing step, which skips the line after an error, counts the instruction and,
 * in pass 2, emits it. The passes work on one context, whose scanner must hold the first character
 * before the loop starts.
 */
#include "driver/statement_loop.h"

#include <algorithm>
#include <array>

#include "compile/refusal.h"
#include "compile/reusable_statements.h"
#include "driver/dispatch.h"
#include "lex/char_classes.h"
#include "motion/value_list_checks.h"
#include "output/early_end.h"
#include "output/emission.h"
#include "output/hllcodes.h"

namespace vorn {
namespace {

// Controller commands, the timing and call statements and the PLC entry
// instruction may not stand in the PLC program.
constexpr std::array<int32_t, 6> plc_forbidden_hllcodes = {hllcode::command, hllcode::delay, hllcode::wait_until_rtc,
                                                           hllcode::call,    hllcode::ret,   hllcode::plc_entry};

bool forbidden_in_plc(int32_t hllcode) {
    return std::find(plc_forbidden_hllcodes.begin(), plc_forbidden_hllcodes.end(), hllcode) !=
           plc_forbidden_hllcodes.end();
}

// What follows every statement: error recovery, the PLC check, the emission of
// the instruction compiled or kept.
template <Pass pass, class AnyInstruction>
void finish_statement(Context& context, const AnyInstruction& instruction) {
    Scanner& scanner = context.scanner;
    if (scanner.kind == TokenKind::ERROR) {
        scanner.skip_line();
        return;
    }
    // A statement that made no instruction still has hllcode 0 and takes no instruction number.
    if (scanner.kind == TokenKind::END_OF_FILE || instruction.hllcode <= 0) return;
    if (pass == Pass::two && context.plc_section && forbidden_in_plc(instruction.hllcode)) {
        scanner.report_error(Message::ILLEGAL_IN_PLC);
        return;
    }
    ++context.instruction_counter;
    if (pass == Pass::two && context.options.strategy.build_outputs)
        emit_instruction(instruction, context.listing, context.download);
}

template <Pass pass>
void compile_statement(Context& context) {
    Scanner& scanner = context.scanner;
    ReusableStatements& reusable = context.records.reusable;
    const bool reusing = context.options.strategy.reuse_pass_1_instructions;
    // All statements share this instruction: a code left from the one before would be counted and
    // emitted again.
    context.instruction.hllcode = 0;
    scanner.begin_statement();
    // The place before the first token is the key: pass 1 keeps an instruction under it and pass 2
    // asks for it there.
    const ScannerPlace start = scanner.place();
    if (pass == Pass::two && reusing) {
        KeptInstruction kept;
        if (reusable.take(start, scanner, kept, context.register_class_or_channel)) {
            finish_statement<pass>(context, kept);
            return;
        }
    }
    // If this count has moved by the end of the statement, a report was silenced in it; the
    // instruction is then not kept, and pass 2 compiles the statement anew.
    const int32_t silenced_before = context.diagnostics.silenced_reports;
    scanner.next_token();
    const TokenKind statement = scanner.kind;
    const DispatchEntry& entry = dispatch_entry(statement);
    if (context.options.turbo && value_list_rows::turbo_refuses(statement)) {
        refuse_token(scanner, Message::NOT_IN_TURBO_MODE);
    } else {
        // A statement with no compiler of its own for pass 1 uses the same one in both passes.
        StatementCompiler compiler = pass == Pass::one && entry.pass_1_compiler ? entry.pass_1_compiler : entry.compiler;
        compiler(context, entry.argument);
    }
    // Cleared before finish_statement, so an accepted END is itself finished outside the PLC
    // section.
    if (statement == TokenKind::END && scanner.kind != TokenKind::ERROR) context.plc_section = false;
    if (pass == Pass::one && reusing && entry.pass_two == PassTwo::reuse && scanner.kind != TokenKind::ERROR &&
        context.diagnostics.silenced_reports == silenced_before)
        reusable.keep(start, scanner, context.instruction, context.register_class_or_channel);
    finish_statement<pass>(context, context.instruction);
}

// Each pass runs a loop of its own, so that no statement asks which pass it is in.
template <Pass pass>
void compile_statements(Context& context) {
    while (context.scanner.current != end_marker) {
        end_if_cancelled(context.options.cancel);
        compile_statement<pass>(context);
    }
}

}  // namespace

void run_statement_loop(Context& context) {
    context.scanner.next_char();
    if (context.pass == Pass::one) compile_statements<Pass::one>(context);
    else compile_statements<Pass::two>(context);
    // The caret under the marker itself, which is the look-ahead.
    if (context.scanner.text_after_end_marker())
        context.diagnostics.report_warning(Message::TEXT_AFTER_END_MARKER,
                                           context.scanner.position_at(context.scanner.column + 1));
}

}  // namespace vorn
