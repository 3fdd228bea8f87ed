// Writes stand-ins for the programs a target's package bundles into a folder,
// for packaging when no build of that platform is given: shell scripts that
// answer --version with their name.
const fs = require('node:fs');
const path = require('node:path');
const { PROGRAMS, TARGETS, programFileName } = require('../../src/programs');

const [folder, target] = process.argv.slice(2);
if (!folder || !(target in TARGETS)) {
  console.error(`usage: make_stand_ins.js FOLDER TARGET (${Object.keys(TARGETS).join(', ')})`);
  process.exit(2);
}
fs.mkdirSync(folder, { recursive: true });
for (const { name } of Object.values(PROGRAMS)) {
  const file = path.join(folder, programFileName(name, TARGETS[target]));
  fs.writeFileSync(file, `#!/bin/sh\necho "${name} stand-in for ${target}"\n`, { mode: 0o755 });
}
