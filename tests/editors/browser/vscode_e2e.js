#!/usr/bin/env node
// VS Code as a user meets it: code-server (scripts/install-code-server.sh) with the .vsix installed,
// driven through Debian's chromium. Opens WF.BAS, runs Format Document and saves; the file on disk
// must hold zorvane-format's bytes with the indent size set in VS Code's settings. Then the outline (Go to Symbol in Editor) must list the
// procedures, Format Selection of lines 3 and 4 must save what --lines 3:4 gives, and the
// Problems panel must show an unclosed block's structure hint.
//   node vscode_e2e.js VSIX ZORVANE_FORMAT
"use strict";
const { spawn, execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const net = require("net");
const puppeteer = require("puppeteer-core");

const [vsix, zorvaneFormat] = process.argv.slice(2).map((p) => path.resolve(p));
const root = path.resolve(__dirname, "../../..");
const codeServer = path.join(root, "build-editors/code-server/node_modules/code-server/out/node/entry.js");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";

const whole = "#COMPILE EXE\r\nFUNCTION PBMAIN() AS LONG\r\nlocal x as long\r\nIF x THEN\r\n" +
  "x = 1   ' one\r\nEND IF\r\nEND FUNCTION\r\nSUB Helper\r\nFOR i = 1 TO 3\r\nNEXT\r\nEND SUB\r\n";
const broken = "SUB Broken\n  IF x THEN\n    y = 1\nEND SUB\n";
const ranged = "SUB Ranged\nIF a THEN\nb = 1\nc = 2\nEND IF\nEND SUB\n";

let page;
async function fail(message) {
  if (page) await page.screenshot({ path: path.join(os.tmpdir(), "zorvane-vscode-failed.png") }).catch(() => {});
  console.error("vscode_e2e.js: " + message);
  process.exit(1);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(what, predicate, ms = 30000) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await predicate();
    if (value) return value;
    if (Date.now() > end) await fail(what + " did not happen within " + ms / 1000 + " s");
    await sleep(100);
  }
}
function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer().listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function main() {
  const t0 = Date.now();
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "zorvane-vscode-"));
  const workspace = path.join(tmp, "project");
  fs.mkdirSync(workspace);
  const file = path.join(workspace, "WF.BAS");
  fs.writeFileSync(file, whole, "latin1");
  fs.writeFileSync(path.join(workspace, "Broken.bi"), broken);
  const rangedFile = path.join(workspace, "bi2ai.inc");
  fs.writeFileSync(rangedFile, ranged);
  const expected = execFileSync(zorvaneFormat, ["--indent-size", "2"],
    { input: Buffer.from(whole, "latin1"), cwd: workspace });

  const dirs = ["--user-data-dir", path.join(tmp, "data"), "--extensions-dir", path.join(tmp, "extensions")];
  // code-server keeps its own configuration under XDG_CONFIG_HOME: a fresh one, not the user's.
  const env = { ...process.env, XDG_CONFIG_HOME: path.join(tmp, "config"), XDG_DATA_HOME: path.join(tmp, "share") };
  execFileSync("node", [codeServer, ...dirs, "--install-extension", vsix], { stdio: "inherit", env });
  // The editor settings a fresh user has, except that nothing pops up over the editor.
  fs.mkdirSync(path.join(tmp, "data/User"), { recursive: true });
  fs.writeFileSync(path.join(tmp, "data/User/settings.json"), JSON.stringify({
    "workbench.startupEditor": "none", "security.workspace.trust.enabled": false,
    "workbench.tips.enabled": false, "telemetry.telemetryLevel": "off",
    // An option set in VS Code reaches the server as an initialization option.
    "zorvane.indentSize": 2,
  }));
  const port = await freePort();
  const server = spawn("node", [codeServer, ...dirs, "--auth", "none", "--bind-addr", `127.0.0.1:${port}`,
    "--disable-telemetry", "--disable-update-check", workspace], { stdio: ["ignore", "pipe", "pipe"], env });
  let serverLog = "";
  server.stdout.on("data", (d) => (serverLog += d));
  server.stderr.on("data", (d) => (serverLog += d));
  process.on("exit", () => server.kill());
  await until("code-server listening", () => serverLog.includes("HTTP server listening"));

  const browser = await puppeteer.launch({ executablePath: chromium, headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--window-size=1400,900"], defaultViewport: { width: 1400, height: 900 } });
  process.on("exit", () => browser.process() && browser.process().kill());
  page = await browser.newPage();
  await page.goto(`http://127.0.0.1:${port}/?folder=${encodeURIComponent(workspace)}`);
  await page.waitForSelector(".monaco-workbench", { timeout: 60000 });
  await page.waitForSelector(".explorer-folders-view .monaco-list-row", { timeout: 60000 });
  const tReady = Date.now();

  // A command from the Command Palette; the editor gets the focus first unless it has a
  // selection to keep.
  const command = async (name, keepSelection = false) => {
    const editor = await page.$(".part.editor .monaco-editor .view-lines");
    if (editor && !keepSelection) await editor.click();
    await page.keyboard.press("F1");
    await until("the Command Palette", () => page.evaluate(() =>
      document.activeElement && !!document.activeElement.closest(".quick-input-widget")));
    await page.keyboard.type(name);
    await sleep(400);
    await page.keyboard.press("Enter");
  };
  // A file opens from the Explorer, as a user opens it.
  const openFile = async (name) => {
    const row = await until(`${name} in the Explorer`, () => page.evaluateHandle((n) =>
      [...document.querySelectorAll(".explorer-folders-view .monaco-list-row")].find((r) => r.textContent.trim() === n), name)
      .then((h) => (h.asElement() ? h : null)));
    await row.click();
    await until(`${name} open`, () => page.evaluate((n) =>
      [...document.querySelectorAll(".tab.active")].some((t) => t.textContent.includes(n)), name));
  };

  await page.screenshot({ path: path.join(os.tmpdir(), "zorvane-vscode-start.png") });
  await openFile("WF.BAS");
  await until("the language PowerBASIC", () => page.evaluate(() =>
    [...document.querySelectorAll(".statusbar-item")].some((s) => s.textContent.trim() === "PowerBASIC")));
  await until("the editor's text", () => page.evaluate(() =>
    document.querySelector(".editor-instance .view-lines") && document.querySelector(".editor-instance .view-lines").textContent.includes("PBMAIN")));
  // The server answers once the client has started; Format Document does nothing before that.
  const tFormat = Date.now();
  let formatted = false;
  let attempt = 0;
  for (; attempt < 20 && !formatted; attempt++) {
    await command("Format Document");
    await sleep(500);
    await page.keyboard.down("Control"); await page.keyboard.press("KeyS"); await page.keyboard.up("Control");
    const end = Date.now() + 1500;
    while (Date.now() < end && !formatted) {
      formatted = fs.readFileSync(file).equals(expected);
      await sleep(100);
    }
  }
  if (!formatted) {
    fail("WF.BAS on disk:\n" + JSON.stringify(fs.readFileSync(file, "latin1")) +
      "\nzorvane-format:\n" + JSON.stringify(expected.toString("latin1")) + "\n" + serverLog);
  }
  const tSaved = Date.now();

  // The outline: Go to Symbol in Editor lists the server's document symbols.
  await page.keyboard.down("Control"); await page.keyboard.down("Shift");
  await page.keyboard.press("KeyO");
  await page.keyboard.up("Shift"); await page.keyboard.up("Control");
  const symbols = await until("the outline", async () => {
    const rows = await page.evaluate(() =>
      [...document.querySelectorAll(".quick-input-list .monaco-list-row")].map((r) => r.getAttribute("aria-label") || r.textContent));
    return rows.some((r) => /Helper/.test(r)) && rows;
  });
  for (const name of ["PBMAIN", "Helper"]) {
    if (!symbols.some((r) => r.includes(name))) fail(`the outline lacks ${name}: ${JSON.stringify(symbols)}`);
  }
  await page.keyboard.press("Escape");

  // Format Selection: lines 3 and 4 selected from the keyboard.
  await openFile("bi2ai.inc");
  const lines = await until("bi2ai.inc in the editor", () => page.evaluateHandle(() =>
    [...document.querySelectorAll(".part.editor .monaco-editor .view-lines")].find((v) => v.textContent.includes("Ranged")))
    .then((h) => (h.asElement() ? h : null)));
  await lines.click();
  const chord = async (key, ...mods) => {
    for (const m of mods) await page.keyboard.down(m);
    await page.keyboard.press(key);
    for (const m of mods.reverse()) await page.keyboard.up(m);
  };
  await chord("Home", "Control");
  await chord("ArrowDown"); await chord("ArrowDown");
  await chord("ArrowDown", "Shift"); await chord("ArrowDown", "Shift");
  await command("Format Selection", true);
  await sleep(500);
  await chord("KeyS", "Control");
  const rangedWant = execFileSync(zorvaneFormat, ["--indent-size", "2", "--lines", "3:4"],
    { input: ranged, cwd: workspace });
  for (let i = 0; i < 100 && !fs.readFileSync(rangedFile).equals(rangedWant); i++) await sleep(100);
  if (!fs.readFileSync(rangedFile).equals(rangedWant)) {
    await fail("bi2ai.inc on disk:\n" + JSON.stringify(fs.readFileSync(rangedFile, "latin1")) +
      "\nzorvane-format --lines 3:4:\n" + JSON.stringify(rangedWant.toString("latin1")));
  }

  // A structure hint in the Problems panel.
  await openFile("Broken.bi");
  await command("View: Focus on Problems View");
  const problem = await until("a structure hint in Problems", () => page.evaluate(() => {
    const row = [...document.querySelectorAll(".markers-panel .monaco-list-row")].find((r) => /still open/.test(r.textContent));
    return row && row.textContent;
  }));
  if (!/zorvane-format/.test(problem)) fail("the hint names no source: " + problem);

  console.log(`code-server end to end: passed (code-server ready in ${((tReady - t0) / 1000).toFixed(1)} s, ` +
    `Format Document to saved bytes ${((tSaved - tFormat) / 1000).toFixed(1)} s in ${attempt} tries, ` +
    `all ${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  console.log("outline: " + symbols.join(" | "));
  console.log("problem: " + problem);
  await browser.close();
  server.kill();
  fs.rmSync(tmp, { recursive: true, force: true });
  process.exit(0);
}
main().catch((e) => fail(e.stack || String(e)));
