// Which vornc-lsp and vornc the extension starts, installed from each package
// (unpacked as VS Code installs it): the bundled ones without any setting, the
// settings overriding them, and the bare names for PATH from the package
// without programs.
const test = require('node:test');
const assert = require('node:assert');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const { readZip, extract } = require('./support/zip');
const { programCommand } = require('../src/programs');
const { serverOptions } = require('../src/server');

const installed = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-installed-'));
test.after(() => fs.rmSync(installed, { recursive: true, force: true }));

// The extension's folder once the package is installed.
const extensionPaths = {};
function install(target) {
  if (!(target in extensionPaths)) {
    const folder = path.join(installed, target);
    extract(readZip(path.join(__dirname, '..', target === 'none' ? 'vorn-language.vsix' : `vorn-language-${target}.vsix`)), folder);
    extensionPaths[target] = path.join(folder, 'extension');
  }
  return extensionPaths[target];
}

const SETTINGS = { 'server.path': ' /opt/vorn/vornc-lsp ', 'compiler.path': '/opt/vorn/vornc' };
const WINDOWS_SETTINGS = { 'server.path': 'C:\\Tools\\vornc-lsp.exe', 'compiler.path': 'C:\\Tools\\vornc.exe' };

// [package, system, settings, server, compiler]; a name in server/ is the bundled program.
const CASES = [
  ['linux-x64', 'linux', {}, 'server/vornc-lsp', 'server/vornc'],
  ['linux-x64', 'linux', SETTINGS, '/opt/vorn/vornc-lsp', '/opt/vorn/vornc'],
  ['linux-x64', 'linux', { 'server.path': '/opt/vorn/vornc-lsp', 'compiler.path': '  ' }, '/opt/vorn/vornc-lsp', 'server/vornc'],
  ['win32-x64', 'win32', {}, 'server/vornc-lsp.exe', 'server/vornc.exe'],
  ['win32-x64', 'win32', WINDOWS_SETTINGS, 'C:\\Tools\\vornc-lsp.exe', 'C:\\Tools\\vornc.exe'],
  ['win32-x64', 'win32', { 'compiler.path': 'C:\\Tools\\vornc.exe' }, 'server/vornc-lsp.exe', 'C:\\Tools\\vornc.exe'],
  ['none', 'linux', {}, 'vornc-lsp', 'vornc'],
  ['none', 'win32', {}, 'vornc-lsp', 'vornc'],
  ['none', 'linux', SETTINGS, '/opt/vorn/vornc-lsp', '/opt/vorn/vornc'],
  ['none', 'win32', WINDOWS_SETTINGS, 'C:\\Tools\\vornc-lsp.exe', 'C:\\Tools\\vornc.exe'],
];

test('the extension starts the bundled programs, unless a setting names others; else those on PATH', () => {
  for (const [target, platform, configuration, server, compiler] of CASES) {
    const installation = { extensionPath: install(target), platform };
    const expected = (name) => (name.startsWith('server/') ? path.join(installation.extensionPath, name) : name);
    const label = `${target} on ${platform} with ${JSON.stringify(configuration)}`;
    assert.strictEqual(serverOptions(configuration, installation).command, expected(server), label);
    assert.strictEqual(programCommand('compiler', configuration, installation), expected(compiler), label);
  }
});

test('the bundled Linux programs run as installed', { skip: process.platform !== 'linux' && 'runs Linux programs' }, () => {
  for (const command of [serverOptions({}, { extensionPath: install('linux-x64') }).command,
    programCommand('compiler', {}, { extensionPath: install('linux-x64') })]) {
    const run = childProcess.spawnSync(command, ['--version'], { encoding: 'utf8' });
    assert.strictEqual(run.status, 0, `${command}: ${run.error || run.stderr}`);
    assert.match(run.stdout, /vornc/, command);
  }
});

// The real Windows programs (not stand-ins, which are scripts) run as installed:
// directly on Windows, through Wine elsewhere when it is there.
const wine = process.platform === 'win32' ? null
  : childProcess.spawnSync('wine', ['--version'], { encoding: 'utf8' }).status === 0 ? 'wine' : undefined;
// A Windows program starts with the bytes "MZ"; a stand-in is a script.
const isWindowsProgram = (file) => fs.existsSync(file) && fs.readFileSync(file).subarray(0, 2).toString() === 'MZ';
const windowsServer = path.join(process.env.VORNC_PROGRAMS_WIN32_X64 || '', 'vornc-lsp.exe');
test('the bundled Windows programs run as installed', {
  skip: (!isWindowsProgram(windowsServer) && 'stand-ins only: VORNC_PROGRAMS_WIN32_X64 names no build')
    || (wine === undefined && 'neither Windows nor Wine'),
}, () => {
  const installation = { extensionPath: install('win32-x64'), platform: 'win32' };
  for (const command of [serverOptions({}, installation).command, programCommand('compiler', {}, installation)]) {
    const run = wine ? childProcess.spawnSync(wine, [command, '--version'], { encoding: 'utf8' })
      : childProcess.spawnSync(command, ['--version'], { encoding: 'utf8' });
    assert.strictEqual(run.status, 0, `${command}: ${run.error || run.stderr}`);
    assert.match(run.stdout, /vornc/, command);
  }
});
