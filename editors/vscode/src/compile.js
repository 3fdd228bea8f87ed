// How "VORN: Compile" runs vornc: in the folder of the program, on its file
// name, with the terminal diagnostics on, and which listing it then shows.
// Plain module: no editor API, so the tests load it under node.
const path = require('node:path');

// vornc names its outputs after the source file up to the first ".".
function listingPath(programPath) {
  const name = path.basename(programPath);
  const dot = name.indexOf('.');
  const base = dot < 0 ? name : name.slice(0, dot);
  return path.join(path.dirname(programPath), `${base}.LST`);
}

function compileInvocation(programPath, { compilerPath = '', turbo = false } = {}) {
  const args = [path.basename(programPath)];
  if (turbo) args.push('/turbo');
  return {
    command: compilerPath || 'vornc',
    args,
    cwd: path.dirname(programPath),
    // A task's terminal is not always seen as one: ask for the diagnostics lines.
    env: { VORNC_DIAGNOSTICS: 'gcc' },
    listing: listingPath(programPath),
  };
}

module.exports = { compileInvocation, listingPath };
