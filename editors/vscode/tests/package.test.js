// The packages `run_tests` builds: vorn-language.vsix without programs, and
// one for each target bundling that platform's vornc-lsp and vornc in server/
// (from the folders in VORNC_PROGRAMS_LINUX_X64 and VORNC_PROGRAMS_WIN32_X64),
// each holding the bundle, the grammar and the manifest, and no modules,
// sources or tests.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');

const { readZip } = require('./support/zip');
const { TARGETS } = require('../src/programs');

const EXTENSION_FILES = [
  '[Content_Types].xml',
  'extension.vsixmanifest',
  'extension/dist/extension.js',
  'extension/language-configuration.json',
  'extension/package.json',
  'extension/readme.md',
  'extension/syntaxes/vorn.tmLanguage.json',
];

// What each package bundles besides the extension's files, with the executable bit or not.
const BUNDLED = {
  'linux-x64': { 'extension/server/vornc-lsp': true, 'extension/server/vornc': true },
  'win32-x64': { 'extension/server/vornc-lsp.exe': false, 'extension/server/vornc.exe': false },
};

function packageFile(target) {
  return path.join(__dirname, '..', target ? `vorn-language-${target}.vsix` : 'vorn-language.vsix');
}

// The folder the target's programs were bundled from.
function programsFolder(target) {
  const variable = `VORNC_PROGRAMS_${target.toUpperCase().replace('-', '_')}`;
  assert.ok(process.env[variable], `${variable} names the folder of the bundled programs (run_tests sets it)`);
  return process.env[variable];
}

function targetInManifest(entries) {
  const manifest = entries.get('extension.vsixmanifest').data.toString('utf8');
  const identity = /<Identity [^>]*\/>/.exec(manifest);
  assert.ok(identity, 'no Identity in extension.vsixmanifest');
  const target = /TargetPlatform="([^"]*)"/.exec(identity[0]);
  return target && target[1];
}

test('the package without a target holds exactly the extension\'s files and names no platform', () => {
  const entries = readZip(packageFile());
  assert.deepStrictEqual([...entries.keys()].sort(), EXTENSION_FILES);
  assert.strictEqual(targetInManifest(entries), null);
});

test('the packages of all targets bundle their own programs and no other platform\'s', () => {
  assert.deepStrictEqual(Object.keys(BUNDLED).sort(), Object.keys(TARGETS).sort());
  for (const [target, bundled] of Object.entries(BUNDLED)) {
    const entries = readZip(packageFile(target));
    assert.deepStrictEqual([...entries.keys()].sort(), [...EXTENSION_FILES, ...Object.keys(bundled)].sort(), target);
    assert.strictEqual(targetInManifest(entries), target);
    for (const [name, executable] of Object.entries(bundled)) {
      const { mode, data } = entries.get(name);
      assert.ok(data.equals(fs.readFileSync(path.join(programsFolder(target), path.basename(name)))),
        `${target}: ${name} is not the program it bundles`);
      if (executable) assert.strictEqual(mode & 0o111, 0o111, `${target}: ${name} is not executable (mode ${mode.toString(8)})`);
    }
  }
});

test('each package holds the same extension files', () => {
  const untargeted = readZip(packageFile());
  for (const target of Object.keys(TARGETS)) {
    const entries = readZip(packageFile(target));
    for (const name of EXTENSION_FILES.filter((file) => file.startsWith('extension/')))
      assert.ok(entries.get(name).data.equals(untargeted.get(name).data), `${target}: ${name}`);
  }
});
