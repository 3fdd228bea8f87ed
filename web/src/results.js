// What a run left, read for the page: the instructions as vorndump prints
// them, and the source line each came from.

// The instruction lines of a dump (after its header), by index.
export function dumpInstructions(dump) {
    const lines = dump.split('\n');
    const start = lines.findIndex((line) => /^\s*index\s+code\s+name/.test(line));
    if (start < 0) return { header: dump, columns: '', instructions: [] };
    const instructions = lines.slice(start + 1).filter((line) => /^\s*\d+\s/.test(line));
    return { header: lines.slice(0, start).join('\n'), columns: lines[start], instructions };
}

// For each instruction index, the prepared line it was compiled from, read off
// the listing: a source line's echo ("%4d %4d: text") comes before the
// instructions compiled from it ("$XXXX", the instruction's index in hex).
export function preparedLineOfInstructions(listing) {
    const lineOf = [];
    let current = 0;
    for (const line of listing.split('\n')) {
        const echo = /^\s*(\d+)\s+\d+: /.exec(line);
        if (echo) { current = Number(echo[1]); continue; }
        const instruction = /^\s+\$([0-9A-F]{4,})$/.exec(line);
        if (instruction) lineOf[parseInt(instruction[1], 16)] = current;
    }
    return lineOf;
}

// Each instruction's place in the user's files, {file: name, line} or null
// (the PLC entry the run puts first), from the run's map of the prepared lines.
export function sourceOfInstructions(listing, traced) {
    return Array.from(preparedLineOfInstructions(listing), (prepared) => {
        if (!prepared || !traced.lines) return null;
        const file = traced.lines[2 * (prepared - 1)];
        const line = traced.lines[2 * (prepared - 1) + 1];
        return file === undefined || !line ? null : { file: traced.files[file], line };
    });
}
