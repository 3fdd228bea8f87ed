// The problem matcher of package.json reads vornc's diagnostics lines and
// nothing else of what vornc prints to standard error.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

const manifest = require(path.join(__dirname, '..', 'package.json'));
const matcher = manifest.contributes.problemMatchers.find((m) => m.name === 'vornc');
const pattern = new RegExp(matcher.pattern.regexp);

function read(line) {
  const match = pattern.exec(line);
  if (!match) return null;
  const field = (name) => match[matcher.pattern[name]];
  return {
    file: field('file'),
    line: Number(field('line')),
    column: Number(field('column')),
    severity: field('severity'),
    message: field('message'),
  };
}

test('reads errors and warnings with their file, line and column', () => {
  const cases = [
    ['conveyor.hll:12:5: error: Syntax error.',
      { file: 'conveyor.hll', line: 12, column: 5, severity: 'error', message: 'Syntax error.' }],
    ['lib/axes.hll:3:17: warning: Same Label Detected.',
      { file: 'lib/axes.hll', line: 3, column: 17, severity: 'warning', message: 'Same Label Detected.' }],
    ['my cell.hll:140:1: error:  \',\' Expected.',
      { file: 'my cell.hll', line: 140, column: 1, severity: 'error', message: ' \',\' Expected.' }],
  ];
  for (const [line, expected] of cases) assert.deepStrictEqual(read(line), expected, line);
});

test('passes over the source line, the caret and the summary', () => {
  for (const line of ['    axmove(1, 0.5, 1000, 2.5)', '          ^', '   17 lines of VORN instructions',
    '    1 Errors', 'prog.hll:12: error: no column'])
    assert.strictEqual(read(line), null, line);
});

test('is contributed for the VORN language and its grammar', () => {
  const language = manifest.contributes.languages.find((l) => l.id === 'vorn');
  assert.ok(language.extensions.includes('.hll'));
  const grammar = manifest.contributes.grammars.find((g) => g.language === 'vorn');
  assert.strictEqual(require(path.join(__dirname, '..', grammar.path)).scopeName, grammar.scopeName);
});
