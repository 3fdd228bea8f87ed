// The problem matchers of package.json read vornc's diagnostics lines (those
// at a line and column, and those about a whole file) and nothing else of what
// vornc prints to standard error.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

const manifest = require(path.join(__dirname, '..', 'package.json'));
const matchers = manifest.contributes.problemMatchers;

// What the first matcher that reads the line finds, with the matcher's name.
function read(line) {
  for (const matcher of matchers) {
    const match = new RegExp(matcher.pattern.regexp).exec(line);
    if (!match) continue;
    const field = (name) => match[matcher.pattern[name]];
    const found = { matcher: matcher.name, file: field('file'), severity: field('severity'), message: field('message') };
    if (matcher.pattern.kind !== 'file') {
      found.line = Number(field('line'));
      found.column = Number(field('column'));
    }
    return found;
  }
  return null;
}

test('reads errors and warnings with their file, line and column', () => {
  const cases = [
    ['conveyor.hll:12:5: error: Syntax error.',
      { matcher: 'vornc', file: 'conveyor.hll', line: 12, column: 5, severity: 'error', message: 'Syntax error.' }],
    ['lib/axes.hll:3:17: warning: Same Label Detected.',
      { matcher: 'vornc', file: 'lib/axes.hll', line: 3, column: 17, severity: 'warning', message: 'Same Label Detected.' }],
    ['my cell.hll:140:1: error:  \',\' Expected.',
      { matcher: 'vornc', file: 'my cell.hll', line: 140, column: 1, severity: 'error', message: ' \',\' Expected.' }],
    ['prog.hll:9:1: fatal error: Too many errors',
      { matcher: 'vornc', file: 'prog.hll', line: 9, column: 1, severity: 'error', message: 'Too many errors' }],
  ];
  for (const [line, expected] of cases) assert.deepStrictEqual(read(line), expected, line);
});

test('reads diagnostics about a whole file', () => {
  const cases = [
    ['prog.hll: error: Missing PLC program.',
      { matcher: 'vornc-file', file: 'prog.hll', severity: 'error', message: 'Missing PLC program.' }],
    ['axes.inc: fatal error: Unable to open include file',
      { matcher: 'vornc-file', file: 'axes.inc', severity: 'error', message: 'Unable to open include file' }],
  ];
  for (const [line, expected] of cases) assert.deepStrictEqual(read(line), expected, line);
});

test('passes over the source line, the caret, notes and the summary', () => {
  for (const line of ['    axmove(1, 0.5, 1000, 2.5)', '          ^', '   17 lines of VORN instructions',
    '    1 Errors', 'prog.hll:12: error: no column', 'prog.hll:4:3: note: did you mean \'delay\'?', '      |     ^~~~'])
    assert.strictEqual(read(line), null, line);
});

test('takes the compiler\'s own messages for no file', () => {
  // vornc names itself where a diagnostic has no place in a file, as compilers do.
  for (const line of ['vornc: fatal error: No input file name', 'vornc: fatal error: absent.HLL file not found',
    'vornc: error: cannot read prog.hll'])
    assert.strictEqual(read(line), null, line);
  assert.strictEqual(read('vornc.hll: error: Missing PLC program.').file, 'vornc.hll');
});

test('paths resolve against the folder of the compiled file', () => {
  for (const matcher of matchers) assert.deepStrictEqual(matcher.fileLocation, ['relative', '${fileDirname}'], matcher.name);
});

test('is contributed for the VORN language and its grammar', () => {
  const language = manifest.contributes.languages.find((l) => l.id === 'vorn');
  assert.ok(language.extensions.includes('.hll'));
  const grammar = manifest.contributes.grammars.find((g) => g.language === 'vorn');
  assert.strictEqual(require(path.join(__dirname, '..', grammar.path)).scopeName, grammar.scopeName);
});
