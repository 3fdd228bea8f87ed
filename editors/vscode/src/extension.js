// VORN in the editor: the language server vornc-lsp for diagnostics, hover,
// navigation and completion, and "VORN: Compile", which runs vornc on the
// current program in its folder and shows the listing.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');
const { compileInvocation } = require('./compile');
const { serverOptions, initializationOptions, configurationChange } = require('./server');
const { programCommand } = require('./programs');

const SETTINGS = ['server.path', 'compiler.path', 'turbo', 'ioExpansionUnits', 'resetSignature'];

function readConfiguration() {
  const section = vscode.workspace.getConfiguration('vorn');
  return Object.fromEntries(SETTINGS.map((name) => [name, section.get(name)]));
}

let client;
// Where the extension is installed: a platform's package bundles vornc-lsp and vornc there.
let installation = {};

function startServer(context) {
  const configuration = readConfiguration();
  const server = serverOptions(configuration, installation);
  client = new LanguageClient('vorn', 'VORN language server', server, {
    documentSelector: [{ scheme: 'file', language: 'vorn' }],
    initializationOptions: initializationOptions(configuration),
    synchronize: {
      // Include files and the macro library changed outside the editor.
      fileEvents: vscode.workspace.createFileSystemWatcher('**/*.{hll,HLL,inc,INC,lib,LIB}'),
    },
  });
  client.start().catch((error) => {
    vscode.window.showErrorMessage(
      `VORN: cannot start the language server "${server.command}" (${error.message}); ` +
        'install vornc-lsp or set vorn.server.path.');
  });
  context.subscriptions.push({ dispose: () => client && client.stop() });
  // TURBO mode and the controller's settings take effect at once; the paths of
  // the programs only when the server starts again.
  context.subscriptions.push(vscode.workspace.onDidChangeConfiguration((event) => {
    if (client && event.affectsConfiguration('vorn'))
      client.sendNotification('workspace/didChangeConfiguration', configurationChange(readConfiguration()));
  }));
}

function compileTask(programPath) {
  const configuration = readConfiguration();
  const run = compileInvocation(programPath, {
    compilerPath: programCommand('compiler', configuration, installation),
    turbo: configuration.turbo === true || (Array.isArray(configuration.turbo) &&
      configuration.turbo.some((name) => programPath.toLowerCase().endsWith(name.toLowerCase()))),
  });
  const task = new vscode.Task({ type: 'vorn', file: programPath }, vscode.TaskScope.Workspace, 'Compile', 'vorn',
    new vscode.ProcessExecution(run.command, run.args, { cwd: run.cwd, env: run.env }), ['$vornc', '$vornc-file']);
  return { task, listing: run.listing };
}

async function compileCurrentFile() {
  const editor = vscode.window.activeTextEditor;
  if (!editor || editor.document.uri.scheme !== 'file') {
    vscode.window.showWarningMessage('VORN: open a program file to compile it.');
    return;
  }
  await editor.document.save();
  const { task, listing } = compileTask(editor.document.uri.fsPath);
  const execution = await vscode.tasks.executeTask(task);
  await new Promise((resolve) => {
    const done = vscode.tasks.onDidEndTaskProcess((event) => {
      if (event.execution === execution) {
        done.dispose();
        resolve();
      }
    });
  });
  try {
    const document = await vscode.workspace.openTextDocument(listing);
    await vscode.window.showTextDocument(document, { preview: true, viewColumn: vscode.ViewColumn.Beside });
  } catch {
    vscode.window.showWarningMessage(`VORN: vornc wrote no listing ${listing}.`);
  }
}

function activate(context) {
  installation = { extensionPath: context.extensionPath };
  startServer(context);
  context.subscriptions.push(
    vscode.commands.registerCommand('vorn.compile', compileCurrentFile),
    vscode.tasks.registerTaskProvider('vorn', {
      provideTasks: () => {
        const editor = vscode.window.activeTextEditor;
        const isProgram = editor && editor.document.languageId === 'vorn' && editor.document.uri.scheme === 'file';
        return isProgram ? [compileTask(editor.document.uri.fsPath).task] : [];
      },
      resolveTask: (task) => (task.definition.file ? compileTask(task.definition.file).task : undefined),
    }));
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
