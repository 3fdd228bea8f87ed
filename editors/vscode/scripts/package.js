#!/usr/bin/env node
// Builds the extension's .vsix from the bundle (npm run bundle):
//
//   node scripts/package.js                       vorn-language.vsix, no programs:
//                                                 vornc-lsp and vornc from PATH or the settings
//   node scripts/package.js --target TARGET --programs FOLDER
//                                                 vorn-language-TARGET.vsix, bundling FOLDER's
//                                                 vornc-lsp and vornc for TARGET in server/
//   --out FILE                                    writes the package to FILE instead
//
// TARGET is linux-x64 (FOLDER: the native build, build/) or win32-x64 (FOLDER:
// the cross build, build-windows/, holding vornc-lsp.exe and vornc.exe). The
// package is put together in a temporary folder, so nothing is copied into
// FOLDER or left in the extension's own folder. Relative names are taken from
// the folder npm was started in.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { parseArgs } = require('node:util');
const vsce = require('@vscode/vsce');
const { PROGRAMS, BUNDLE_FOLDER, TARGETS, programFileName } = require('../src/programs');

const extensionFolder = path.join(__dirname, '..');
const startFolder = process.env.INIT_CWD || process.cwd();

class UsageError extends Error {}

function readOptions() {
  const { values } = parseArgs({ options: { target: { type: 'string' }, programs: { type: 'string' }, out: { type: 'string' } } });
  if (values.target !== undefined && !(values.target in TARGETS))
    throw new UsageError(`unknown target '${values.target}' (known: ${Object.keys(TARGETS).join(', ')})`);
  if ((values.target === undefined) !== (values.programs === undefined))
    throw new UsageError('--target and --programs go together');
  const name = values.target ? `vorn-language-${values.target}.vsix` : 'vorn-language.vsix';
  return {
    target: values.target,
    programs: values.programs && path.resolve(startFolder, values.programs),
    out: values.out ? path.resolve(startFolder, values.out) : path.join(extensionFolder, name),
  };
}

// The programs a target's package bundles, as [file in FOLDER, name in the package].
function bundledPrograms(target, programs) {
  const platform = TARGETS[target];
  const names = Object.values(PROGRAMS).map(({ name }) => programFileName(name, platform));
  return names.map((name) => {
    const file = path.join(programs, name);
    if (!fs.statSync(file, { throwIfNoEntry: false })?.isFile())
      throw new UsageError(`no ${name} in ${programs}: the ${target} package bundles ${names.join(' and ')} from there`);
    return [file, path.posix.join(BUNDLE_FOLDER, name)];
  });
}

// A copy of what the package without programs holds (.vscodeignore says which
// files), with the target's programs in server/: executable, for Linux.
async function stage(folder, target, programs) {
  const files = await vsce.listFiles({ cwd: extensionFolder, packageManager: vsce.PackageManager.None });
  for (const file of [...files, '.vscodeignore']) {
    fs.mkdirSync(path.dirname(path.join(folder, file)), { recursive: true });
    fs.copyFileSync(path.join(extensionFolder, file), path.join(folder, file));
  }
  if (!target) return;
  fs.mkdirSync(path.join(folder, BUNDLE_FOLDER));
  for (const [file, name] of bundledPrograms(target, programs)) {
    fs.copyFileSync(file, path.join(folder, name));
    if (TARGETS[target] !== 'win32') fs.chmodSync(path.join(folder, name), 0o755);
  }
}

async function main() {
  const { target, programs, out } = readOptions();
  if (!fs.existsSync(path.join(extensionFolder, 'dist', 'extension.js')))
    throw new UsageError('dist/extension.js not found: run npm run bundle first');
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'vorn-package-'));
  try {
    await stage(folder, target, programs);
    await vsce.createVSIX({
      cwd: folder, target, packagePath: out, dependencies: false, skipLicense: true, allowMissingRepository: true,
    });
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(`package: ${error instanceof UsageError ? error.message : error.stack}`);
  process.exit(error instanceof UsageError ? 2 : 1);
});
