// The keyword rows: what each word of the language is, takes and does, in the
// order of lex/keywords.def. A keyword without a row, or a row for a code that
// is no keyword, fails the static_assert at the end.
#include "reference/keyword_rows.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "lex/keywords.h"
#include "motion/fixed_argument_rows.h"
#include "motion/value_list_rows.h"

namespace vorn {
namespace {

using enum TokenKind;

// Makes a row for a single code whose signature and arguments are written out by hand. The
// optional parts come in the order arguments, TURBO note, PLC note, so a row with only a PLC note
// passes {} for the ones before it, as the row of RET does.
constexpr KeywordRow word(TokenKind code, std::string_view kind, std::string_view signature, std::string_view summary,
                          std::span<const ArgumentReference> arguments = {}, std::string_view turbo_note = {},
                          std::string_view plc_note = {}) {
    // The code is both first and last, so loops over a row's codes run once and its number is 1.
    // The fields are given by position; the empty one before the source is value_names, which
    // written rows do not use.
    return {code, code, kind, signature, summary, arguments, {}, ArgumentSource::written, turbo_note, plc_note};
}

// Makes one row for a run of consecutive codes, such as CPOS1 to CPOS8. Signature and summary are
// patterns: %w stands for the keyword of the code at hand and %n for its number in the run, both
// filled in by spelled. There is no parameter for a PLC note.
constexpr KeywordRow family(TokenKind first, TokenKind last, std::string_view kind, std::string_view signature,
                            std::string_view summary, std::span<const ArgumentReference> arguments = {},
                            std::string_view turbo_note = {}) {
    // The arguments and the TURBO note are shared by the whole run, as only the signature and the
    // summary are spelled out per word. A word that needs its own note needs a row of its own.
    return {first, last, kind, signature, summary, arguments, {}, ArgumentSource::written, turbo_note, {}};
}

// Tells at compile time whether the value-list reader has a row for the code. command() uses the
// answer to pick the source, and the reference relies on it later when it looks up the same row
// without testing for a miss.
constexpr bool has_value_list(TokenKind code) {
    return std::any_of(std::begin(value_list_rows::value_lists), std::end(value_list_rows::value_lists),
                       [code](const auto& row) { return row.statement == code; });
}
// The same test for the fixed-argument rows. command() asks it second, so a code found in both
// tables would count as a value list.
constexpr bool has_fixed_arguments(TokenKind code) {
    return std::any_of(std::begin(fixed_argument_rows::fixed_commands), std::end(fixed_argument_rows::fixed_commands),
                       [code](const auto& row) { return row.statement == code; });
}

// Given to each row that command() makes, and by hand to INP_STATE, which is a controller command
// with written arguments.
constexpr std::string_view command_in_plc = "refused, like every controller command";

// A controller command read by the value-list or fixed-argument reader; a code
// with neither row does not compile.
constexpr KeywordRow command(TokenKind code, std::string_view value_names, std::string_view summary,
                             std::string_view turbo_note = {}) {
    // The rows are constexpr, so this choice is made during compilation. Reaching the throw there
    // is no constant expression, which stops the build at the row in question instead of leaving a
    // command without a description.
    const ArgumentSource source = has_value_list(code)        ? ArgumentSource::value_list
                                  : has_fixed_arguments(code) ? ArgumentSource::fixed_arguments
                                                              : throw "a command row needs a value-list or fixed-argument row";
    // Signature and arguments stay empty because the reference composes them from the motion row.
    // What the row itself supplies are the names of the values, blank-separated and in the order
    // of the forms.
    return {code, code, "controller command", {}, summary, {}, value_names, source, turbo_note, command_in_plc};
}

// Shared by the three statements that take a condition: if, while and wait_until.
constexpr std::string_view register_class_in_turbo =
    "word 1 carries the register class of the condition's register test";
// Shared by the rows of the analog inputs and of the user variables, since the remark concerns an
// assignment that reads an input.
constexpr std::string_view adc_channel_in_turbo = "an operand adc1 to adc4 puts its channel number into word 1";
constexpr std::string_view refused_in_turbo = "refused (Command not allowed in TURBO mode)";
// Used for delay, call, ret and wait_until_rtc. The PLC note in the row of PLC_PROGRAM lists the
// same four in words, so a change to one of these rows has to be carried over there.
constexpr std::string_view refused_in_plc = "refused";

// The argument lists are arrays at namespace scope because a row holds just a span of them: static
// storage lets the constexpr rows point at them and keeps the spans valid while the program runs.
// Even a single argument therefore gets an array.
constexpr ArgumentReference condition_argument[] = {
    {"condition", "a comparison, or comparisons joined by and and or, each after the first in its own parentheses", "",
     ""}};
// The upper bound is the largest unsigned 16-bit number.
constexpr ArgumentReference delay_arguments[] = {{"time", "a number or a user variable", "", "0 to 65535"}};
constexpr ArgumentReference subroutine_argument[] = {
    {"subroutine", "the label of a program that contains ret()", "", ""}};
// Shared by int_host, timer_reset, sine_on, sine_off, table_on and table_off. The range is left
// empty because larger numbers are cut, not refused: 257 is sent as 1.
constexpr ArgumentReference byte_argument[] = {{"n", "a number; its low 8 bits are sent", "", ""}};
// Shared by the register rows, whose signatures have the form register & mask. The range takes in
// each 16-bit mask but 0, which would select no bit.
constexpr ArgumentReference register_mask[] = {{"mask", "a number", "", "1 to 65535"}};
// Describes one simple step. The longer expressions a user variable also accepts are mentioned in
// the summary of its row, which says they are split into such steps.
constexpr ArgumentReference assignment_arguments[] = {
    {"expression", "an operand, or two operands joined by + - * / & | ^, or ~ and a user variable", "", ""}};
// One entry stands for however many masks are written; the signatures show the repetition as
// "mask, mask, ...". A mask of 257 has bit 0 and bit 8 set, so it sends 1 in each of its two
// bytes. The list also serves inp_state, where the masks select inputs.
constexpr ArgumentReference output_masks[] = {
    {"mask", "a number: bits 0-7 and 8-15 are sent; two masks, or four per I/O expansion unit (ZR6_IOEXP or the "
     "registry's IOExp)", "", ""}};
// Shared by run_m_program and stop_m_program. ArgumentReference has no field for an optional
// argument, so the form text of the second label has to say it.
constexpr ArgumentReference program_arguments[] = {
    {"program", "the label of a motion program", "", ""},
    {"program2", "a second label, optional", "", ""}};
constexpr ArgumentReference include_arguments[] = {{"file", "a file name in double quotes", "", ""}};
// The ranges here are lengths in characters, not values, which is why they carry the word
// "characters".
constexpr ArgumentReference define_arguments[] = {{"name", "a word", "", "1 to 60 characters"},
                                                  {"text", "the rest of the line", "", "1 to 60 characters"}};
// The second entry stands for as many values as the mask has bits set: mask 5, with bits 0 and 2,
// is followed by two values. The bound of 255 is the mask with all eight bits set.
constexpr ArgumentReference interrupt_clear_arguments[] = {
    {"mask", "a number; bits 0-7 select the registers", "", "up to 255"},
    {"value", "a number, one for each bit set in the mask", "", "-2147483647 to 2147483647"}};
// Shared by table_p and table_v. The index counts from 0, so 8191 is the last of 8192 elements.
// The value range is symmetric and leaves out -2147483648, the smallest 32-bit integer.
constexpr ArgumentReference table_arguments[] = {
    {"index", "a number or a user variable", "", "0 to 8191"},
    {"value", "a number or a user variable", "", "-2147483647 to 2147483647"}};
// Shared by cprint and cinput, which take a format after the value; print and input use the list
// without one.
constexpr ArgumentReference console_value_format[] = {
    {"value", "a number or a user variable", "", "-2147483647 to 2147483647"},
    {"format", "a number or a user variable", "", "0 to 9999"}};
constexpr ArgumentReference console_value[] = {
    {"value", "a number or a user variable", "", "-2147483647 to 2147483647"}};
// The text limit is three characters below that of console_text, so the two lists cannot share one
// text entry.
constexpr ArgumentReference console_text_xy[] = {
    {"x", "a number (its low 8 bits) or a user variable", "", ""},
    {"y", "a number (its low 8 bits) or a user variable", "", ""},
    {"text", "a text in double quotes", "", "at most 95 characters"}};
// Shared by cprintstr and prints, which take a text without a position.
constexpr ArgumentReference console_text[] = {{"text", "a text in double quotes", "", "at most 98 characters"}};
// The third argument must be a user variable, while the two coordinates may also be plain numbers,
// of which the low 8 bits count: column 256 would come out as 0.
constexpr ArgumentReference console_variable_xy[] = {
    {"x", "a number (its low 8 bits) or a user variable", "", ""},
    {"y", "a number (its low 8 bits) or a user variable", "", ""},
    {"variable", "a user variable", "", ""}};
constexpr ArgumentReference console_xy[] = {{"x", "a number (its low 8 bits) or a user variable", "", ""},
                                            {"y", "a number (its low 8 bits) or a user variable", "", ""}};
// Unlike the character of console_char below, a control code is described as a number alone,
// without the choice of a user variable.
constexpr ArgumentReference console_code[] = {{"code", "a number; its low 8 bits are sent", "", ""}};
constexpr ArgumentReference console_char[] = {{"c", "a number (its low 8 bits) or a user variable", "", ""}};
constexpr ArgumentReference console_key[] = {{"variable", "a user variable", "", ""}};
// Shared by the functions whose argument has no unit. That includes arctan, where the radians
// belong to the result, and sqrt, whose summary adds that a negative number is refused although
// the range shown here allows one.
constexpr ArgumentReference function_argument[] = {
    {"x", "a user variable or a number", "", "-2147483647 to 2147483647"}};
// The same argument with the unit rad, for sin, cos and tan. These are the written arguments that
// carry a unit.
constexpr ArgumentReference angle_argument[] = {
    {"x", "a user variable or a number", "rad", "-2147483647 to 2147483647"}};

// A new keyword needs its row at the same place as in the keyword table, because the check below
// compares position by position. Codes are unqualified through the using enum above. The order
// here is also the order of the reference's entries, as Reference adds them row by row. For a
// command, the names must match the value forms of its motion row in number and should follow
// their order, since name i is paired with form i.
constexpr KeywordRow rows[] = {
    word(AND, "connective", "(comparison) and (comparison)",
         "Joins two comparisons of a condition: both must hold. Conditions are read from left to right, "
         "without precedence."),
    word(OR, "connective", "(comparison) or (comparison)",
         "Joins two comparisons of a condition: either may hold. Conditions are read from left to right, "
         "without precedence."),
    word(IF, "statement", "if (condition)",
         "Runs the lines up to else or endif when the condition holds.", condition_argument, register_class_in_turbo),
    word(ELSE, "statement", "else", "Starts the lines an if runs when its condition does not hold."),
    word(ENDIF, "statement", "endif", "Closes an if."),
    word(WHILE, "statement", "while (condition)", "Repeats the lines up to wend while the condition holds.",
         condition_argument, register_class_in_turbo),
    word(WEND, "statement", "wend", "Closes a while loop."),
    word(DELAY, "statement", "delay(time)", "Waits the given time before the next instruction.", delay_arguments, {},
         refused_in_plc),
    word(WAIT_UNTIL, "statement", "wait_until(condition)", "Waits until the condition holds.", condition_argument,
         register_class_in_turbo),
    word(CALL, "statement", "call(subroutine)",
         "Runs a subroutine and goes on after the call when the subroutine returns.", subroutine_argument, {},
         refused_in_plc),
    word(RET, "statement", "ret()",
         "Returns from a subroutine to the instruction after its call; a program holding ret() is a subroutine.",
         {}, {}, refused_in_plc),
    word(INT_HOST, "statement", "int_host(n)", "Raises interrupt n at the host.", byte_argument),
    word(WAIT_UNTIL_RTC, "statement", "wait_until_rtc()", "Waits for the next tick of the controller's real-time clock.",
         {}, {}, refused_in_plc),
    family(CPOS1, CPOS8, "state variable", "%w", "The commanded position of axis %n."),
    family(POS1, POS8, "state variable", "%w", "The actual position of axis %n."),
    family(CVEL1, CVEL8, "state variable", "%w",
           "The commanded velocity of axis %n; a condition compares it with -67108864 to 67108864."),
    family(VEL1, VEL8, "state variable", "%w", "The actual velocity of axis %n."),
    family(ERR1, ERR8, "state variable", "%w", "The position error of axis %n."),
    family(INDEX_POS1, INDEX_POS8, "state variable", "%w", "The position axis %n held at its index pulse."),
    family(PROBE_POS1, PROBE_POS8, "state variable", "%w", "The position axis %n held at its probe input."),
    family(VECT4_PAR1, VECT4_PAR8, "state variable", "%w", "Vector parameter %n."),
    family(CAMCOUNT1, CAMCOUNT8, "state variable", "%w", "The cam counter of axis %n."),
    word(ICUBCOUNT, "state variable", "icubcount", "The cubic-spline counter."),
    family(TIMER1, TIMER4, "state variable", "%w", "Timer %n."),
    family(ADC1, ADC4, "state variable", "%w", "Analog input %n.", {}, adc_channel_in_turbo),
    word(INDEX_REG, "register", "index_reg & mask",
         "The index register: a condition tests its bits, an assignment copies it.", register_mask),
    word(POSBRK_REG, "register", "posbrk_reg & mask",
         "The position-break register: a condition tests its bits, an assignment copies it.", register_mask),
    word(MOTCP_REG, "register", "motcp_reg & mask",
         "The motion-complete register: a condition tests its bits, an assignment copies it.", register_mask),
    word(PROBE_REG, "register", "probe_reg & mask",
         "The probe register: a condition tests its bits, an assignment copies it.", register_mask),
    family(INP1_REG, INP8_REG, "register", "%w & mask",
           "Input register %n: a condition tests its bits, an assignment copies it.", register_mask),
    word(OFFSET_REG, "register", "offset_reg & mask",
         "The offset register: a condition tests its bits, an assignment copies it.", register_mask),
    word(ESTOP_REG, "register", "estop_reg & mask",
         "The emergency-stop register: a condition tests its bits, an assignment copies it.", register_mask),
    word(FERR_REG, "register", "ferr_reg & mask",
         "The following-error register: a condition tests its bits, an assignment copies it.", register_mask),
    word(FERRH_REG, "register", "ferrh_reg & mask",
         "The following-error halt register: a condition tests its bits, an assignment copies it.", register_mask),
    word(ENCHLT_REG, "register", "enchlt_reg & mask",
         "The encoder-halt register: a condition tests its bits; it is no operand of an assignment.", register_mask),
    family(VAR1, VAR128, "user variable", "%w = expression",
           "User variable %n: holds a number on the controller; compound expressions are split into simple steps.",
           assignment_arguments, adc_channel_in_turbo),
    word(OUTP_OFF, "statement", "outp_off(mask, mask, ...)", "Switches off the digital outputs whose mask bits are set.",
         output_masks),
    word(OUTP_ON, "statement", "outp_on(mask, mask, ...)", "Switches on the digital outputs whose mask bits are set.",
         output_masks),
    command(EN_ENCFLT, "filter", "Sets the encoder filter of each selected axis.", refused_in_turbo),
    command(CTRL_KA, "gain", "Sets the acceleration feed-forward gain of each selected axis."),
    command(DISABL2_INT, "n", "Disables the second set of interrupts of each selected axis."),
    command(TRQ_LIMIT, "limit", "Limits the torque output of each selected axis."),
    command(POS_SHIFT, "shift", "Shifts the position of each selected axis by the given amount."),
    command(PARREAD, "axes", "Reads the parameters of the selected axes back."),
    command(OFFSET, "axis", "Takes the output offset of one axis."),
    command(AXMOVE, "acceleration position velocity", "Moves each selected axis to a position."),
    command(EN_BUFBRK, "axes", "Enables the buffered position break of the selected axes."),
    command(CTRL, "gain1 gain2 gain3 gain4", "Sets the four servo-loop gains of each selected axis."),
    command(DDAC, "output", "Drives the analog output of each selected axis directly."),
    command(DISABL_INT, "n", "Disables interrupts of each selected axis."),
    command(EN_MOTCP, "axes", "Enables the motion-complete report of the selected axes."),
    command(EN_ERRHLT, "limit", "Halts each selected axis when its position error passes the limit.",
            refused_in_turbo),
    command(EN_ERR, "limit", "Reports when the position error of each selected axis passes the limit."),
    command(POS_PRESET, "position", "Sets the position of each selected axis to the given value."),
    command(EN_INDEX, "axis", "Arms the index capture of one axis; the axes code must select exactly one axis."),
    command(EN_POSBRK, "position", "Sets a position break for each selected axis."),
    command(EN_PROBE, "input", "Arms the capture of a probe input."),
    command(START, "axes", "Starts the selected axes."),
    command(STOP, "axes", "Stops the selected axes."),
    command(VECCHG, "axes n", "Changes the vector of the selected axes to vector n."),
    command(VELMODE, "velocity", "Runs each selected axis at a velocity."),
    command(MAXACC, "acceleration", "Sets the greatest acceleration of each selected axis."),
    command(RESET, "signature", "Resets the controller; both arguments must be the reset signature."),
    command(BTRATE, "rate", "Sets the block transfer rate."),
    command(KILIM, "limit", "Sets the integral limit of each selected axis."),
    command(REL_AXMOVE_S, "acceleration position velocity",
            "Moves each selected axis by a distance on an S-curve profile."),
    command(MOTOR_PAR, "value", "Sets a motor parameter of each selected axis."),
    command(CURR_LIMIT, "limit", "Limits the motor current of each selected axis."),
    command(REL_AXMOVE_T, "acceleration position time", "Moves each selected axis by a distance in a given time."),
    command(FLUX_CURRENT, "current", "Sets the flux current of each selected axis."),
    command(CURR_PID, "gain1 gain2 gain3", "Sets the three current-loop gains of each selected axis."),
    command(MOTOR_TECH, "type", "Sets the motor type of each selected axis."),
    command(POSBRK_OUT, "word1 word2 word3 word4", "Sets the position-break outputs of each selected axis."),
    command(PWM_FREQ, "frequency", "Sets the PWM frequency of each touched axis pair (axes 1-2, axes 3-4)."),
    command(ENCOD_MAG, "c d e", "Sets the encoder scaling of each selected axis."),
    command(OUTGAIN, "gain", "Sets the output gain of each selected axis."),
    command(AXMOVE_S, "acceleration position velocity", "Moves each selected axis to a position on an S-curve profile."),
    command(VIEWVEC, "a b", "Selects what the controller reports of a vector move."),
    command(VECTOR4_BLOCK, "switch", "Switches the vector block of each axis pair on or off."),
    command(CURR_OFFSET, "offset", "Sets the current offset of each selected axis."),
    command(ESTOP_ACC, "acceleration", "Sets the emergency-stop deceleration of each selected axis."),
    command(SYNC, "flag", "Switches synchronised motion on (1) or off (0)."),
    command(SEGMENT, "acceleration position velocity", "Adds a segment to each selected axis's path."),
    command(CSCALE, "scale", "Sets the scale of each selected axis."),
    command(OVERRIDE, "factor", "Scales the speed of the moves by a factor."),
    command(NOTCH, "axis setting flag", "Sets the notch filter of one axis."),
    command(STEPPER_ON, "axes", "Runs the selected axes as stepper axes."),
    command(AXMOVE_T, "acceleration position time", "Moves each selected axis to a position in a given time."),
    command(SEGMENT_S, "acceleration position velocity", "Adds an S-curve segment to each selected axis's path."),
    command(SEGMENT_T, "time1 time2 position", "Adds a timed segment to each selected axis's path."),
    command(SIGHLL, "", "Signals the host."),
    command(CLEAR_POS_TABLE, "axes", "Clears the position table of the selected axes."),
    command(CLEAR_VEL_TABLE, "axes", "Clears the velocity table of the selected axes."),
    command(GEAR, "ratio", "Gears each slave axis to the master axis at a ratio."),
    command(GEAR_POS, "ratio position", "Gears each slave axis to the master axis from a master position on."),
    command(GEAR_PROBE, "ratio", "Gears each slave axis to the master axis from a probe input on."),
    command(GEAR_OFF, "axes", "Ends the gearing of the selected axes."),
    word(LOOKAHEAD, "reserved word", "lookahead", "A reserved command word; as a statement it is refused (Syntax error)."),
    command(CUBIC_RATE, "rate", "Sets the block rate of cubic-spline interpolation."),
    command(TABLE_SEL, "table", "Selects the table each selected axis follows."),
    command(VORN_AUTOSTART, "state", "Starts the downloaded program by itself at power-up (on) or not (off)."),
    command(CAM, "word1 word2", "Couples each slave axis to the master axis through the cam table."),
    command(CAM_POS, "position word1 word2",
            "Couples each slave axis to the master axis through the cam table from a master position on."),
    command(CAM_PROBE, "word1 word2",
            "Couples each slave axis to the master axis through the cam table from a probe input on."),
    command(CAM_OFF, "axes", "Ends the cam coupling of the selected axes."),
    command(GEAR_OFF_ACC, "axes", "Ends the gearing of the selected axes with a deceleration."),
    command(CAM_OFF_ACC, "axes", "Ends the cam coupling of the selected axes with a deceleration."),
    command(CAM_POINT, "word1 word2 word3 value1 value2", "Passes one point to the controller's cam table."),
    command(REL_AXMOVE_SLAVE, "acceleration position velocity", "Moves each selected slave axis by a distance."),
    command(CUBIC_SCALE, "factor integer", "Sets the cubic-spline scale of each selected axis."),
    command(CUBIC_INT, "p1 p2 c d", "Starts cubic-spline interpolation between two points."),
    word(INP_STATE, "controller command", "inp_state(mask, mask, ...)",
         "Waits for the digital inputs selected by the masks.", output_masks, {}, command_in_plc),
    command(CAMGEARMODE, "flag", "Switches the cam and gear mode on (1) or off (0)."),
    command(CLR_SPL_TABLE, "axes", "Clears the spline table of the selected axes."),
    command(REL_AXMOVE, "acceleration position velocity", "Moves each selected axis by a distance."),
    command(CIRCLE, "value1 value2 value3 velocity value5 value6", "Moves two axes along a circular arc."),
    command(LINEAR_MOVE, "position velocity", "Moves the selected axes along a straight line."),
    command(LINEAR_MOVE_S, "acceleration position velocity value",
            "Moves the selected axes along a straight line on an S-curve profile."),
    command(LINEAR_MOVE_T, "position time", "Moves the selected axes along a straight line in a given time."),
    command(AXMOVE_F, "acceleration velocity position position2", "Moves one axis with four values for the whole move."),
    word(PLC_PROGRAM, "program label", "plc_program:",
         "Starts the PLC program, which every program must contain; end closes it.", {}, {},
         "controller commands, delay, wait_until_rtc, call and ret are refused inside it"),
    word(END_PROGRAM, "statement", "end_program",
         "Closes the open program like end, but the PLC program's rules stay in force."),
    word(RUN_M_PROGRAM, "statement", "run_m_program(program, program2)",
         "Starts one or two motion programs; a subroutine cannot be started.", program_arguments),
    word(STOP_M_PROGRAM, "statement", "stop_m_program(program, program2)", "Stops one or two motion programs.",
         program_arguments),
    word(STOP_ALL_M_PROGRAM, "statement", "stop_all_m_program()", "Stops every motion program."),
    word(END, "statement", "end", "Closes the program opened by the last label or by plc_program:."),
    word(AC_IND, "argument word", "ac_ind", "The AC induction motor type of motor_tech."),
    word(BRUSHLESS_DC, "argument word", "brushless_dc", "The brushless DC motor type of motor_tech."),
    word(DC, "argument word", "dc", "The DC motor type of motor_tech."),
    word(ON, "argument word", "on", "Switches on, in vector4_block and vorn_autostart."),
    word(OFF, "argument word", "off", "Switches off, in vector4_block and vorn_autostart."),
    word(INT_REG_ALL_CLR, "statement", "int_reg_all_clr()", "Clears every interrupt register."),
    word(TIMER_RESET, "statement", "timer_reset(n)", "Resets timer n.", byte_argument),
    word(SINE_ON, "statement", "sine_on(n)", "Switches sine generator n on.", byte_argument),
    word(SINE_OFF, "statement", "sine_off(n)", "Switches sine generator n off.", byte_argument),
    word(TABLE_ON, "statement", "table_on(n)", "Switches table mode n on.", byte_argument),
    word(TABLE_OFF, "statement", "table_off(n)", "Switches table mode n off.", byte_argument),
    word(INCLUDE_DIRECTIVE, "directive", "#include \"file\"",
         "Inserts the text of the file here; an included file may include further files.", include_arguments),
    word(DEFINE_DIRECTIVE, "directive", "#define name text",
         "Replaces every whole word name by text; the #define lines stand together at the top of the program.",
         define_arguments),
    word(INT_REG_CLR, "statement", "int_reg_clr(mask, value, ...)",
         "Clears the interrupt registers the mask selects, one value for each.", interrupt_clear_arguments),
    word(TABLE_P, "table element", "table_p(index) = value",
         "An element of the position table: set it to a number or a user variable, or read it in an assignment.",
         table_arguments),
    word(TABLE_V, "table element", "table_v(index) = value",
         "An element of the velocity table: set it to a number or a user variable, or read it in an assignment.",
         table_arguments),
    word(CPRINT, "console statement", "cprint(value, format)", "Prints a value on the operator console.",
         console_value_format),
    word(CINPUT, "console statement", "cinput(value, format)", "Reads a value from the operator console.",
         console_value_format),
    word(CPRINTSTRXY, "console statement", "cprintstrxy(x, y, \"text\")",
         "Prints a text on the operator console at column x, row y.", console_text_xy),
    word(CPRINTSTR, "console statement", "cprintstr(\"text\")", "Prints a text on the operator console.",
         console_text),
    word(CPRINTVARXY, "console statement", "cprintvarxy(x, y, variable)",
         "Prints a user variable on the operator console at column x, row y.", console_variable_xy),
    word(CPRINTCURSOR, "console statement", "cprintcursor(x, y)",
         "Moves the operator console's cursor to column x, row y.", console_xy),
    word(CPRINTCOMMAND, "console statement", "cprintcommand(code)", "Sends a control code to the operator console.",
         console_code),
    word(CPRINTCHAR, "console statement", "cprintchar(c)", "Prints one character on the operator console.",
         console_char),
    word(CINPUTKEY, "console statement", "cinputkey(variable)",
         "Reads a key from the operator console into a user variable.", console_key),
    word(PRINTS, "console statement", "prints(\"text\")", "Prints a text.", console_text),
    word(PRINT, "console statement", "print(value)", "Prints a value.", console_value),
    word(INPUT, "console statement", "input(value)", "Reads a value.", console_value),
    word(ABS, "function", "abs(x)", "The absolute value of x.", function_argument),
    word(SIGN, "function", "sign(x)", "1, 0 or -1 by the sign of x.", function_argument),
    word(FRAC, "function", "frac(x)", "The fractional part of x, with its sign.", function_argument),
    word(INT, "function", "int(x)", "The integer part of x, cut toward zero.", function_argument),
    word(SQRT, "function", "sqrt(x)", "The square root of x; a negative number is refused.", function_argument),
    word(SIN, "function", "sin(x)", "The sine of x.", angle_argument),
    word(COS, "function", "cos(x)", "The cosine of x.", angle_argument),
    word(TAN, "function", "tan(x)", "The tangent of x.", angle_argument),
    word(ARCTAN, "function", "arctan(x)", "The arc tangent of x, in radians.", function_argument),
    word(PI, "constant", "pi", "The number 3.141592653589793."),
};

// The rows walk the StatementCodes of the keyword table in order, each code once.
constexpr bool rows_cover_every_keyword() {
    // Position in statement_codes of the code expected next. It moves on by one for each code a
    // row covers, so the family VAR1 to VAR128 takes 128 places.
    size_t next = 0;
    for (const KeywordRow& row : rows) {
        // A reversed row would cover no code, and the loop below would pass over it without
        // noticing; it is refused here instead.
        if (row.last < row.first) return false;
        for (int code = static_cast<int>(row.first); code <= static_cast<int>(row.last); ++code) {
            // The end of the table is tested first, so a surplus row gives false and is not
            // compared with an element past the end. A missing, repeated or misplaced row shows up
            // as a code that differs from the expected one.
            if (next == std::size(statement_codes) || statement_codes[next] != static_cast<TokenKind>(code)) return false;
            ++next;
        }
    }
    // Catches keywords missing after the last row: up to there everything matched, but codes are
    // left over.
    return next == std::size(statement_codes);
}
// Because this holds, the reference has an entry for each statement code, and a family row is
// known to span codes that follow one another in the keyword table too.
static_assert(rows_cover_every_keyword(), "one keyword row for every StatementCode of lex/keywords.def, in its order");

// Counts names the way split_names in keyword_reference.cpp cuts them, as runs of characters other
// than blanks. The two must agree, or the check below would approve rows whose names do not fit
// the forms.
constexpr size_t name_count(std::string_view names) {
    size_t count = 0;
    bool in_name = false;
    for (char c : names) {
        // A name is counted at its first character: "gain1 gain2 gain3" adds one at each g that
        // follows a blank or starts the text, 3 in all. Doubled blanks and an empty text add
        // nothing.
        if (c != ' ' && !in_name) ++count;
        in_name = c != ' ';
    }
    return count;
}

// Gives the number of value forms in the motion row of a command, looked up in the table its
// source points to. Rows made by command() cover one code, so comparing with row.first is enough.
constexpr size_t form_count(const KeywordRow& row) {
    // For a value list the number of forms is taken, not the number of values a statement must
    // have. A fixed count may be larger and reuse the forms, and the reference then reuses the
    // names in step with them.
    if (row.source == ArgumentSource::value_list)
        for (const auto& list : value_list_rows::value_lists)
            if (list.statement == row.first) return list.forms.size();
    // Reached for fixed arguments. The arguments are the forms here, one name for each.
    for (const auto& command : fixed_argument_rows::fixed_commands)
        if (command.statement == row.first) return command.arguments.size();
    // command() has already made sure that a motion row exists, so its rows return before this;
    // the 0 gives the function a result on each path.
    return 0;
}

// The reference indexes the split names by form without a bounds check, and takes remainders by
// the number of names. Equal counts keep both within range.
constexpr bool every_form_has_a_name() {
    // Written rows are left out: they have no value names and describe their arguments themselves.
    // A command without values, such as SIGHLL with its empty name list, passes when its motion
    // row has 0 forms as well.
    for (const KeywordRow& row : rows)
        if (row.source != ArgumentSource::written && name_count(row.value_names) != form_count(row)) return false;
    return true;
}
// Checks the numbers only. Names in the wrong order still compile and would be printed beside the
// wrong forms, so the order has to be compared by hand when a motion row changes.
static_assert(every_form_has_a_name(), "a command row names each value form of its motion row");

}  // namespace

// The span views a constexpr array of static storage, so it may be kept for as long as the program
// runs.
std::span<const KeywordRow> keyword_rows() { return rows; }

// Fills in a row's pattern: "%w & mask" with the word inp3_reg gives "inp3_reg & mask", and "Timer
// %n." with the number 2 gives "Timer 2.". The result is a new string, which the reference stores
// before it takes a view of it.
std::string spelled(std::string_view pattern, std::string_view word, std::string_view number) {
    std::string text;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // The length is tested before the next character is read, so a % at the end of the pattern
        // is safe to meet. A % followed by anything but w or n is copied as it stands.
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 'w' || pattern[i + 1] == 'n')) {
            // The inserted text goes straight to the result and is not searched for further
            // patterns.
            text += pattern[i + 1] == 'w' ? word : number;
            // Steps over the letter after the %; the loop's own increment then moves past it, so
            // the letter is not copied as well.
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

}  // namespace vorn
