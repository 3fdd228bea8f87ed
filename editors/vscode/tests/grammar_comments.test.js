// The grammar starts a comment where the compiler cuts a line: at its first
// ";", whatever stands before it (quotes included), and nowhere on a line
// without one.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const textmate = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

async function loadGrammar() {
  const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm')).buffer;
  await oniguruma.loadWASM(wasm);
  const registry = new textmate.Registry({
    onigLib: Promise.resolve({
      createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
      createOnigString: (text) => new oniguruma.OnigString(text),
    }),
    loadGrammar: async () => textmate.parseRawGrammar(
      fs.readFileSync(path.join(__dirname, '..', 'syntaxes', 'vorn.tmLanguage.json'), 'utf8'), 'vorn.tmLanguage.json'),
  });
  return registry.loadGrammar('source.vorn');
}

// Where the grammar's comment starts on the line; -1 for none.
function commentStart(grammar, line) {
  const { tokens } = grammar.tokenizeLine(line, textmate.INITIAL);
  const first = tokens.find((token) => token.scopes.includes('comment.line.semicolon.vorn'));
  return first ? first.startIndex : -1;
}

const LINES = [
  'delay(1)',
  'delay(1) ; wait',
  ';whole line',
  '    cprintstr("a;b")',
  '    cprintstr("ab") ; "c"',
  '    cprintstr(";") delay(1)',
  '    prints("x") ; a ; b',
  '#include "axes.inc" ; the axes',
  '#include "a;b.inc"',
  '#define FEED 250;',
  'home: ; the subroutine',
  'call(home;park)',
  'run_m_program(feeder) ;',
  'if (var1 > 2) ; "quoted"',
  'cprintstr("unclosed',
  'var1 = 0x1F;x',
];

test('a comment starts where the compiler cuts the line, on every line of the table', async () => {
  const grammar = await loadGrammar();
  for (const line of LINES) assert.strictEqual(commentStart(grammar, line), line.indexOf(';'), line);
});
