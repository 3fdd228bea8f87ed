// Which vornc-lsp and vornc the extension starts: the one its setting names,
// else the one a platform's package bundles in its server/ folder, else the
// bare name, which the system looks up on PATH (adding .exe on Windows).
// Plain module: no editor API, so the tests and the packaging script load it
// under node.
const fs = require('node:fs');
const path = require('node:path');

// The programs a platform's package bundles, with the setting that overrides each.
const PROGRAMS = {
  server: { name: 'vornc-lsp', setting: 'server.path' },
  compiler: { name: 'vornc', setting: 'compiler.path' },
};

// The folder of a platform's package that holds its programs.
const BUNDLE_FOLDER = 'server';

// The package targets that bundle programs, with the system each runs on
// (the values of process.platform).
const TARGETS = {
  'linux-x64': 'linux',
  'win32-x64': 'win32',
};

function programFileName(name, platform) {
  return platform === 'win32' ? `${name}.exe` : name;
}

// `configuration` holds the values of the extension's settings by name;
// `installation` says where the extension is installed and on which system.
function programCommand(program, configuration, { extensionPath, platform = process.platform, exists = fs.existsSync } = {}) {
  const { name, setting } = PROGRAMS[program];
  const chosen = (configuration[setting] || '').trim();
  if (chosen) return chosen;
  if (extensionPath) {
    const bundled = path.join(extensionPath, BUNDLE_FOLDER, programFileName(name, platform));
    if (exists(bundled)) return bundled;
  }
  return name;
}

module.exports = { PROGRAMS, BUNDLE_FOLDER, TARGETS, programFileName, programCommand };
