// The language features VS Code asks vornc-lsp for, end to end through the real
// server (the native build the package bundles), with the capabilities and the
// settings change the extension's client sends.
const test = require('node:test');
const assert = require('node:assert');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const { configurationChange } = require('../src/server');

const server = path.join(process.env.VORNC_PROGRAMS_LINUX_X64 || '', 'vornc-lsp');
const isLinuxProgram = (file) => fs.existsSync(file) && fs.readFileSync(file).subarray(0, 4).toString('latin1') === '\x7fELF';

// A client of the protocol over the server's pipes.
class Client {
  constructor(command, cwd) {
    this.process = childProcess.spawn(command, [], { cwd, stdio: ['pipe', 'pipe', 'inherit'] });
    this.buffer = Buffer.alloc(0);
    this.waiting = [];
    this.messages = [];
    this.nextId = 1;
    this.process.stdout.on('data', (data) => {
      this.buffer = Buffer.concat([this.buffer, data]);
      for (;;) {
        const header = this.buffer.indexOf('\r\n\r\n');
        if (header < 0) return;
        const length = Number(/Content-Length: *(\d+)/i.exec(this.buffer.subarray(0, header).toString())[1]);
        if (this.buffer.length < header + 4 + length) return;
        this.messages.push(JSON.parse(this.buffer.subarray(header + 4, header + 4 + length).toString()));
        this.buffer = this.buffer.subarray(header + 4 + length);
        this.waiting = this.waiting.filter((wait) => !wait());
      }
    });
  }

  send(message) {
    const body = Buffer.from(JSON.stringify({ jsonrpc: '2.0', ...message }));
    this.process.stdin.write(Buffer.concat([Buffer.from(`Content-Length: ${body.length}\r\n\r\n`), body]));
  }

  // The first message from now on that passes the test.
  until(test) {
    const from = this.messages.length;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => reject(new Error('no answer from the server')), 10000);
      const wait = () => {
        const found = this.messages.slice(from).find(test);
        if (found) clearTimeout(timer), resolve(found);
        return found !== undefined;
      };
      if (!wait()) this.waiting.push(wait);
    });
  }

  async request(method, params) {
    const id = this.nextId++;
    const answer = this.until((message) => message.id === id);
    this.send({ id, method, params });
    return answer;
  }

  diagnostics(uri, version) {
    return this.until((m) => m.method === 'textDocument/publishDiagnostics' && m.params.uri === uri && m.params.version === version);
  }
}

test('rename, hints, semantic tokens, folding, links, symbols, ranged changes and settings through the real server', {
  skip: !isLinuxProgram(server) && 'stand-ins only: VORNC_PROGRAMS_LINUX_X64 names no native build',
}, async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-features-'));
  let client;
  try {
    fs.mkdirSync(path.join(folder, 'lib'));
    const text = '#define FEED 250\n#include "lib\\axes.inc"\nmain:\n    call(park)\n    axmove(1, 0.5, FEED, 400)\n' +
      '    en_encflt(3, 1, 1)\nend\nplc_program:\nend\n';
    fs.writeFileSync(path.join(folder, 'prog.hll'), text);
    fs.writeFileSync(path.join(folder, 'lib', 'axes.inc'), 'park:\n    ret()\nend\n');
    const uri = pathToFileURL(path.join(folder, 'prog.hll')).href;
    const includeUri = pathToFileURL(path.join(folder, 'lib', 'axes.inc')).href;
    client = new Client(server, folder);
    const initialized = await client.request('initialize', {
      processId: null, rootUri: pathToFileURL(folder).href, workspaceFolders: [{ uri: pathToFileURL(folder).href, name: 'cell' }],
      capabilities: { textDocument: { rename: { prepareSupport: true }, inlayHint: {}, foldingRange: {}, documentLink: {},
        synchronization: { didSave: true }, hover: { contentFormat: ['markdown'] },
        completion: { completionItem: { snippetSupport: true } } } },
      initializationOptions: {},
    });
    assert.strictEqual(initialized.result.capabilities.textDocumentSync.change, 2);
    client.send({ method: 'initialized', params: {} });
    const opened = client.diagnostics(uri, 1);
    client.send({ method: 'textDocument/didOpen', params: { textDocument: { uri, languageId: 'vorn', version: 1, text } } });
    assert.deepStrictEqual((await opened).params.diagnostics, []);
    const doc = { textDocument: { uri } };

    const hints = (await client.request('textDocument/inlayHint', { ...doc, range: { start: { line: 4, character: 0 }, end: { line: 5, character: 0 } } })).result;
    assert.deepStrictEqual(hints.map((h) => h.label), ['axes:', 'acceleration:', 'position:', '= 250', 'velocity:']);

    // Semantic tokens of the call and motion lines, decoded with the announced legend.
    const { tokenTypes } = initialized.result.capabilities.semanticTokensProvider.legend;
    const { data } = (await client.request('textDocument/semanticTokens/range', { ...doc, range: { start: { line: 3, character: 0 }, end: { line: 4, character: 0 } } })).result;
    const tokens = [];
    for (let at = 0, line = 0, start = 0; at + 5 <= data.length; at += 5) {
      if (data[at] !== 0) start = 0;
      line += data[at];
      start += data[at + 1];
      tokens.push([line, start, data[at + 2], tokenTypes[data[at + 3]]]);
    }
    assert.deepStrictEqual(tokens, [[3, 4, 4, 'statement'], [3, 9, 4, 'label'], [4, 4, 6, 'controllerCommand'], [4, 19, 4, 'define']]);
    // Every type of the server's own the extension declares, so that themes colour it as its super type.
    const standardTypes = new Set(['namespace', 'type', 'class', 'enum', 'interface', 'struct', 'typeParameter',
      'parameter', 'variable', 'property', 'enumMember', 'event', 'function', 'method', 'macro', 'keyword',
      'modifier', 'comment', 'string', 'number', 'regexp', 'operator', 'decorator', 'label']);
    const declared = require('../package.json').contributes.semanticTokenTypes.map((type) => type.id);
    assert.deepStrictEqual(declared.sort(), tokenTypes.filter((type) => !standardTypes.has(type)).sort());

    const prepared = (await client.request('textDocument/prepareRename', { ...doc, position: { line: 3, character: 11 } })).result;
    assert.deepStrictEqual(prepared, { start: { line: 3, character: 9 }, end: { line: 3, character: 13 } });
    const renamed = (await client.request('textDocument/rename', { ...doc, position: { line: 3, character: 11 }, newName: 'park_axes' })).result;
    assert.deepStrictEqual(Object.keys(renamed.changes).sort(), [includeUri, uri].sort());
    assert.deepStrictEqual(renamed.changes[includeUri], [{ range: { start: { line: 0, character: 0 }, end: { line: 0, character: 4 } }, newText: 'park_axes' }]);
    const refused = await client.request('textDocument/rename', { ...doc, position: { line: 3, character: 11 }, newName: 'main' });
    assert.strictEqual(refused.error.code, -32803);
    assert.match(refused.error.message, /'main' already names a motion program/);

    const completion = (await client.request('textDocument/completion', { ...doc, position: { line: 6, character: 0 } })).result;
    const axmove = completion.items.find((item) => item.label === 'axmove');
    assert.strictEqual(axmove.insertText, 'axmove(${1:axes}, ${2:acceleration}, ${3:position}, ${4:velocity})');
    const inside = (await client.request('textDocument/completion', { ...doc, position: { line: 4, character: 14 } })).result;
    assert.ok(inside.items.some((item) => item.label === 'FEED') && !inside.items.some((item) => item.label === 'while'));

    const folds = (await client.request('textDocument/foldingRange', doc)).result;
    assert.deepStrictEqual(folds, [{ startLine: 2, endLine: 5 }]);
    const links = (await client.request('textDocument/documentLink', doc)).result;
    assert.deepStrictEqual(links.map((l) => l.target), [includeUri]);
    const symbols = (await client.request('workspace/symbol', { query: 'par' })).result;
    assert.deepStrictEqual(symbols.map((s) => [s.name, s.location.uri]), [['park', includeUri]]);
    const highlights = (await client.request('textDocument/documentHighlight', { ...doc, position: { line: 4, character: 21 } })).result;
    assert.deepStrictEqual(highlights.map((h) => [h.range.start.line, h.kind]), [[0, 3], [4, 2]]);

    // A ranged change breaks the call; the settings change to TURBO mode refuses the filter command.
    const changed = client.diagnostics(uri, 2);
    client.send({ method: 'textDocument/didChange', params: { textDocument: { uri, version: 2 },
      contentChanges: [{ range: { start: { line: 3, character: 13 }, end: { line: 3, character: 14 } }, text: '' }] } });
    assert.strictEqual((await changed).params.diagnostics.length, 1);
    const turbo = client.until((m) => m.method === 'textDocument/publishDiagnostics' && m.params.uri === uri &&
      m.params.diagnostics.some((d) => /TURBO/.test(d.message)));
    client.send({ method: 'workspace/didChangeConfiguration', params: configurationChange({ turbo: true }) });
    assert.strictEqual((await turbo).params.diagnostics.find((d) => /TURBO/.test(d.message)).range.start.line, 5);

    await client.request('shutdown', null);
    client.send({ method: 'exit' });
    await new Promise((resolve) => client.process.on('exit', resolve));
  } finally {
    if (client && client.process.exitCode === null) client.process.kill();
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
