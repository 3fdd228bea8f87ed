// The extension's plain modules: how vornc and vornc-lsp are started.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

const { compileInvocation, listingPath } = require('../src/compile');
const { serverOptions, initializationOptions, configurationChange } = require('../src/server');
const manifest = require('../package.json');

test('VORN: Compile runs vornc on the file name in the file\'s folder', () => {
  const run = compileInvocation('/work/cell/Conveyor.hll', { turbo: true });
  assert.deepStrictEqual(run, {
    command: 'vornc', args: ['Conveyor.hll', '/turbo'], cwd: '/work/cell', env: { VORNC_DIAGNOSTICS: 'gcc' },
    listing: path.join('/work/cell', 'Conveyor.LST'),
  });
  assert.strictEqual(compileInvocation('/p/x.hll', { compilerPath: '/opt/vornc' }).command, '/opt/vornc');
});

test('the listing is named after the source up to its first dot', () => {
  for (const [source, listing] of [['/a/prog.hll', '/a/prog.LST'], ['/a/cell.v2.hll', '/a/cell.LST'], ['/a/prog', '/a/prog.LST']])
    assert.strictEqual(listingPath(source), listing);
});

test('the server comes from the setting, else from PATH, with the settings as options', () => {
  assert.strictEqual(serverOptions({}).command, 'vornc-lsp');
  assert.strictEqual(serverOptions({ 'server.path': ' /opt/bin/vornc-lsp ' }).command, '/opt/bin/vornc-lsp');
  assert.deepStrictEqual(initializationOptions({ turbo: false, ioExpansionUnits: null }), {});
  assert.deepStrictEqual(initializationOptions({ turbo: ['a.hll'], ioExpansionUnits: 2, resetSignature: 85 }),
    { turbo: ['a.hll'], settings: { ZR6_IOEXP: 2, ZR6_RESET_SIGNATURE: 85 } });
  // A change of the settings goes to the server in the same shape, under the section vorn.
  assert.deepStrictEqual(configurationChange({ turbo: true, ioExpansionUnits: 1 }),
    { settings: { vorn: { turbo: true, settings: { ZR6_IOEXP: 1 } } } });
});

test('the manifest starts the bundle and contributes the command, task and settings', () => {
  assert.strictEqual(manifest.main, './dist/extension.js');
  assert.ok(manifest.contributes.commands.some((c) => c.command === 'vorn.compile' && c.title === 'Compile' && c.category === 'VORN'));
  assert.ok(manifest.contributes.taskDefinitions.some((t) => t.type === 'vorn'));
  assert.ok(manifest.activationEvents.includes('onCommand:vorn.compile'));
  for (const setting of ['vorn.server.path', 'vorn.compiler.path', 'vorn.turbo'])
    assert.ok(setting in manifest.contributes.configuration.properties, setting);
});
