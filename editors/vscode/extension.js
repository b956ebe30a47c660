// Starts korvan-lsp for Z80 sources; everything else is the server's.
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const command = vscode.workspace.getConfiguration('korvan').get('server') || 'korvan-lsp';
  client = new LanguageClient('korvan', 'Korvan', { command, args: ['--stdio'] }, {
    documentSelector: [{ scheme: 'file', language: 'z80' }],
  });
  context.subscriptions.push({ dispose: () => client && client.stop() });
  return client.start();
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
