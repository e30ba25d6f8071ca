// Starts zorvane-format --lsp for PowerBASIC documents: Format Document, Format Selection, the
// outline, folding and the structure hints all come from the server.
"use strict";
const fs = require("fs");
const path = require("path");
const vscode = require("vscode");
const { LanguageClient } = require("vscode-languageclient/node");

// The settings the server reads as initializationOptions, under the same names.
const optionKeys = ["indentSize", "maxBlankLines", "procBlankLines", "commentPad",
  "manageBlankLines", "standardizeComments"];

let client;

function serverCommand(context) {
  const own = vscode.workspace.getConfiguration("zorvane").get("serverPath");
  if (own) return own;
  const name = process.platform === "win32" ? "zorvane-format.exe" : "zorvane-format";
  const bundled = path.join(context.extensionPath, "server", name);
  if (!fs.existsSync(bundled)) return undefined;
  // An unpacked archive may have lost the file's execute bit.
  if (process.platform !== "win32") {
    try { fs.accessSync(bundled, fs.constants.X_OK); } catch { fs.chmodSync(bundled, 0o755); }
  }
  return bundled;
}

function initializationOptions() {
  const settings = vscode.workspace.getConfiguration("zorvane");
  const options = {};
  for (const key of optionKeys) {
    const value = settings.get(key);
    if (value !== null && value !== undefined) options[key] = value;
  }
  return options;
}

async function start(context) {
  const command = serverCommand(context);
  if (!command) {
    vscode.window.showErrorMessage("Zorvane: this extension holds no zorvane-format for " +
      `${process.platform}-${process.arch}; set "zorvane.serverPath" to one.`);
    return;
  }
  client = new LanguageClient("zorvane-format", "zorvane-format", { command, args: ["--lsp"] }, {
    documentSelector: [{ language: "powerbasic" }],
    initializationOptions: initializationOptions(),
  });
  await client.start();
}

async function activate(context) {
  context.subscriptions.push(vscode.workspace.onDidChangeConfiguration(async (change) => {
    if (!change.affectsConfiguration("zorvane")) return;
    // The options travel with initialize: a new server takes them.
    if (client) await client.stop();
    client = undefined;
    await start(context);
  }));
  await start(context);
}

async function deactivate() {
  if (client) await client.stop();
}

module.exports = { activate, deactivate };
