#!/usr/bin/env python3
"""Writes a large, realistic VORN program for the benchmark.

    generate_program.py LINES DIRECTORY

DIRECTORY receives prog.hll (LINES lines), the include file cell.inc it names
and the macro library hll/system.lib. The program has #define lines at the top,
a PLC program, subroutines and motion programs under program labels, calls,
assignments with compound expressions, IF/ELSE/ENDIF and WHILE/WEND blocks
(at most 1000 of each, below the language's limit of 1024), motion and I/O
commands, macro calls and comments. The output depends only on LINES."""
import pathlib
import random
import sys

MAX_BLOCKS = 1000      # IFs and WHILEs each
ROUTINES = 80          # program labels besides the PLC program and the include file's (at most 99 in all)
SUBROUTINE_LINES = 30  # statement lines of a subroutine
# wait_until carries the index of the next instruction in one 16-bit word: it
# stands only within the lines that surely stay below index 65535 (a line gives
# at most 3 instructions); further on a delay takes its place.
WAIT_UNTIL_LINES = 20000
DEFINES = [("FEED", "250"), ("RAPID", "900"), ("ACCEL", "0.5"), ("HOME_OFFSET", "1000"),
           ("PART_COUNT", "24"), ("DWELL", "50"), ("STEP", "4000"), ("LIMIT", "100000")]

LIBRARY = """; Cell macros
#start_macro
jog(qaxis, qdist)
axmove(qaxis, 1, qdist, 100)
#end_macro
#start_macro
pulse(qport, qbits)
outp_on(qport, qbits)
delay(20)
outp_off(qport, qbits)
#end_macro
"""

INCLUDE = """; Shared routines of the cell
home_all:
    offset(4)
    pos_preset(3, 0, 0)
    delay(DWELL)
    ret()
end
"""


class Writer:
    def __init__(self, lines, rng):
        self.rng = rng
        self.out = []
        self.lines = lines

    def var(self):
        return f"var{self.rng.randint(1, 100)}"

    def axis(self):
        """The mask of one axis: the commands then take one value of each kind."""
        return 1 << self.rng.randint(0, 7)

    def number(self):
        return self.rng.choice(["2.5", "10", "0.125", "1000", "-3", "PART_COUNT", "0x10"])

    def statement(self, indent, subroutines):
        """One line of ordinary statement, chosen with a realistic mix."""
        r, v, a = self.rng.random(), self.var, self.axis
        if r < 0.30:
            text = f"{v()} = {v()} * {self.number()} + {v()}"
        elif r < 0.40:
            text = f"{v()} = ({v()} - {v()}) / {self.number()}"
        elif r < 0.50:
            text = f"{v()} = {self.number()}"
        elif r < 0.58:
            text = f"{v()} = {v()} + 1"
        elif r < 0.66:
            text = f"axmove({a()}, ACCEL, {self.rng.randint(-50000, 50000)}, FEED)"
        elif r < 0.70:
            text = f"axmove({a()}, {v()}, STEP, RAPID)"
        elif r < 0.74:
            text = f"pos_preset({a()}, {self.rng.choice(['HOME_OFFSET', v()])})"
        elif r < 0.77:
            text = f"gear(1, 2, {self.rng.choice(['0.5', '1', '2.25'])})"
        elif r < 0.80:
            axis, position = self.rng.randint(1, 8), self.rng.randint(0, 60000)
            if len(self.out) < WAIT_UNTIL_LINES:
                text = f"wait_until (pos{axis} > {position})"
            else:
                text = f"delay({position // 1000})"
        elif r < 0.84:
            text = f"delay({self.rng.choice(['DWELL', '10', '250', v()])})"
        elif r < 0.88:
            text = f"outp_{self.rng.choice(['on', 'off'])}({self.rng.randint(1, 4)}, {self.rng.randint(0, 255)})"
        elif r < 0.91:
            text = f"call({self.rng.choice(subroutines)})"
        elif r < 0.94:
            text = f"jog {a()} {self.rng.randint(-9000, 9000)}"
        elif r < 0.96:
            text = f"pulse({self.rng.randint(1, 4)}, {1 << self.rng.randint(0, 7)})"
        else:
            text = f"; step {len(self.out)}: next move of the cell"
        self.out.append(indent + text)


def generate(lines):
    rng = random.Random(lines)
    w = Writer(lines, rng)
    w.out += [f"; Generated benchmark program of {lines} lines", "; Cell constants"]
    w.out += [f"#define {name} {value}" for name, value in DEFINES]
    w.out += ['#include "cell.inc"', ""]

    # The PLC program and the subroutines come first: their indices travel in one
    # 16-bit word, so everything a call names stays within the first 65535
    # instructions; the motion programs after them take the bulk of the lines.
    plc_lines = min(200, lines // 20)
    w.out.append("plc_program:")
    for _ in range(plc_lines):
        w.out.append(f"    outp_{rng.choice(['on', 'off'])}({rng.randint(1, 4)}, {rng.randint(0, 255)})")
    w.out.append("end")

    subroutines = [f"sub_{i}" for i in range(ROUTINES // 2)]
    motion_programs = [f"motion_{i}" for i in range(ROUTINES // 2)]
    subroutine_lines = min(SUBROUTINE_LINES, lines // (4 * ROUTINES))
    callable_names = subroutines + ["home_all"]
    body_lines = max(0, lines - len(w.out) - (subroutine_lines + 3) * len(subroutines) - 2 * len(motion_programs))
    per_program = body_lines // len(motion_programs)
    # A block takes about 8 lines; spread at most MAX_BLOCKS of each kind evenly.
    block_every = max(8, (body_lines + subroutine_lines * len(subroutines)) // (2 * MAX_BLOCKS) + 1)
    blocks = {"if": 0, "while": 0}

    def routine(name, statement_lines, returns):
        w.out.append(f"{name}:")
        end = len(w.out) + statement_lines
        while len(w.out) < end:
            room = end - len(w.out)
            due = (len(w.out) % block_every) == 0
            if due and room >= 8 and blocks["if"] <= blocks["while"] and blocks["if"] < MAX_BLOCKS:
                blocks["if"] += 1
                w.out.append(f"    if ({w.var()} > {rng.randint(0, 500)})")
                for _ in range(2):
                    w.statement("        ", callable_names)
                w.out.append("    else")
                for _ in range(2):
                    w.statement("        ", callable_names)
                w.out.append("    endif")
            elif due and room >= 8 and blocks["while"] < MAX_BLOCKS:
                blocks["while"] += 1
                counter = f"var{rng.randint(101, 120)}"
                w.out.append(f"    {counter} = 0")
                w.out.append(f"    while ({counter} < PART_COUNT)")
                for _ in range(3):
                    w.statement("        ", callable_names)
                w.out.append(f"        {counter} = {counter} + 1")
                w.out.append("    wend")
            else:
                w.statement("    ", callable_names)
        if returns:
            w.out.append("    ret()")
        w.out.append("end")

    for name in subroutines:
        routine(name, subroutine_lines, True)
    for index, name in enumerate(motion_programs):
        last = index == len(motion_programs) - 1
        routine(name, lines - len(w.out) - 2 if last else per_program, False)
    return "\n".join(w.out) + "\n"


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: generate_program.py LINES DIRECTORY")
    lines, directory = int(sys.argv[1]), pathlib.Path(sys.argv[2])
    (directory / "hll").mkdir(parents=True, exist_ok=True)
    (directory / "prog.hll").write_text(generate(lines))
    (directory / "cell.inc").write_text(INCLUDE)
    (directory / "hll" / "system.lib").write_text(LIBRARY)


if __name__ == "__main__":
    main()
