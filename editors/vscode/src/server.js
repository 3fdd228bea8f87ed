// How the extension starts vornc-lsp and what it tells it at start.
// Plain module: no editor API, so the tests load it under node.
const { programCommand } = require('./programs');

// `configuration` holds the values of the extension's settings by name;
// `installation` is where the extension is installed (see programs.js).
function serverOptions(configuration, installation) {
  return { command: programCommand('server', configuration, installation), args: [] };
}

function initializationOptions(configuration) {
  const options = {};
  const turbo = configuration.turbo;
  if (turbo === true || Array.isArray(turbo)) options.turbo = turbo;
  const settings = {};
  if (Number.isInteger(configuration.ioExpansionUnits)) settings.ZR6_IOEXP = configuration.ioExpansionUnits;
  if (Number.isInteger(configuration.resetSignature)) settings.ZR6_RESET_SIGNATURE = configuration.resetSignature;
  if (Object.keys(settings).length > 0) options.settings = settings;
  return options;
}

// What the extension sends when a setting under vorn changes: the same options
// as at start, under the section vorn, so the server checks the open programs
// again without a restart.
function configurationChange(configuration) {
  return { settings: { vorn: initializationOptions(configuration) } };
}

module.exports = { serverOptions, initializationOptions, configurationChange };
