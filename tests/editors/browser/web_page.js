#!/usr/bin/env node
// The web page (build/web/index.html, opened from file://) in Debian's chromium, used as a user
// uses it: Open a file, set the options, Format, Download. Every golden pair's input, downloaded,
// must hold zorvane-format's bytes with the pair's settings; so must a pasted text, and an ANSI
// file keeps its bytes. A structure hint jumps to its input line. A 15 MB file formats in the page
// to the native bytes. The page may make no network request. With --bench the 15 MB Format is
// timed in seven interleaved rounds against the native zorvane-format and the ratio is reported
// against its target of 1.3 (a figure, not a check: the machine's load moves it).
//   node web_page.js INDEX_HTML ZORVANE_FORMAT [--bench]
"use strict";
const { execFileSync, spawnSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const benchMode = process.argv.includes("--bench");
const [indexHtml, zorvaneFormat] = process.argv.slice(2).filter((a) => a !== "--bench")
  .map((p) => path.resolve(p));
const golden = path.resolve(__dirname, "../../format/golden");
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "zorvane-web-"));
const downloads = path.join(tmp, "downloads");
fs.mkdirSync(downloads);

let failures = 0;
function check(ok, message) {
  if (!ok) { failures++; console.error("FAILED: " + message); }
}
function fail(message) {
  console.error("web_page.js: " + message);
  process.exit(1);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
function native(input, args = []) {
  return execFileSync(zorvaneFormat, ["--no-config", ...args], { input, maxBuffer: 1 << 30, cwd: tmp });
}
function iniOptions(file) {
  const options = {};
  if (!fs.existsSync(file)) return options;
  for (const line of fs.readFileSync(file, "latin1").split(/\r?\n/)) {
    const m = /^\s*(\w+)\s*=\s*(.*?)\s*$/.exec(line);
    if (m) options[m[1]] = m[2];
  }
  return options;
}

async function main() {
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--js-flags=--max-old-space-size=4096 --expose-gc"] });
  const page = await browser.newPage();
  const requests = [];
  page.on("request", (r) => { if (!/^(file|data|blob):/.test(r.url())) requests.push(r.url()); });
  page.on("pageerror", (e) => check(false, "page error: " + e.message));
  const cdp = await page.createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  const count = (name) => page.evaluate((n) => Number(document.body.dataset[n] || 0), name);

  const load = async () => {
    await page.goto("file://" + indexHtml);
    await page.waitForSelector("body[data-ready='1']", { timeout: 30000 });
  };
  const open = async (file) => {
    const before = await count("opened");
    await (await page.$("#open")).uploadFile(file);
    await page.waitForFunction((b) => Number(document.body.dataset.opened || 0) > b, { timeout: 60000 }, before);
  };
  const formatNow = async () => {
    const before = await count("formatted");
    const started = Date.now();
    await page.click("#format");
    await page.waitForFunction((b) => Number(document.body.dataset.formatted || 0) > b, { timeout: 120000 }, before);
    const status = await page.$eval("#status", (s) => s.textContent);
    check(status.startsWith("Formatted"), "Format: " + status);
    return Date.now() - started;
  };
  const downloadNow = async (name) => {
    const file = path.join(downloads, name);
    fs.rmSync(file, { force: true });
    await page.click("#download");
    for (let i = 0; i < 300 && !fs.existsSync(file); i++) await sleep(50);
    await sleep(100);
    if (!fs.existsSync(file)) fail("no download of " + name);
    return fs.readFileSync(file);
  };
  const setOptions = (options) => page.evaluate((o) => {
    for (const input of document.querySelectorAll("#options input")) {
      if (!(input.dataset.key in o)) continue;
      const v = String(o[input.dataset.key]).toLowerCase();
      if (input.type === "checkbox") input.checked = ["1", "yes", "true", "on"].includes(v);
      else input.value = v;
    }
  }, options);

  // Every golden pair, opened as a file.
  const inputs = fs.readdirSync(golden).filter((f) => f.endsWith(".input")).sort();
  for (const name of inputs) {
    const base = name.slice(0, -".input".length);
    const file = path.join(tmp, base + ".bas");
    fs.copyFileSync(path.join(golden, name), file);
    const ini = path.join(golden, base + ".ini");
    await load();
    await open(file);
    await setOptions(iniOptions(ini));
    await formatNow();
    const got = await downloadNow(base + ".bas");
    const want = native(fs.readFileSync(file), fs.existsSync(ini) ? ["--settings", ini] : []);
    check(got.equals(want), `${base}: the page's download differs from zorvane-format's bytes`);
    console.log(`golden ${base}: ${got.equals(want) ? "same bytes" : "DIFFERENT"} (${got.length} bytes)`);
  }

  // An ANSI file with CR LF: the bytes above 127 and the line ends come back as they were.
  const ansi = Buffer.from("sub Caf\xe9()\r\nif x then\r\n' \xabnote\xbb\r\nend if\r\nend sub\r\n", "latin1");
  fs.writeFileSync(path.join(tmp, "ANSI.BAS"), ansi);
  await load();
  await open(path.join(tmp, "ANSI.BAS"));
  check((await page.$eval("#encoding", (s) => s.value)) === "ansi", "ANSI.BAS not taken as ANSI");
  check((await page.$eval("#eol", (s) => s.value)) === "crlf", "ANSI.BAS not taken as CR LF");
  await formatNow();
  const ansiGot = await downloadNow("ANSI.BAS");
  check(ansiGot.equals(native(ansi)), "ANSI.BAS: the download differs from zorvane-format's bytes");
  const marked = await page.$$eval("#output .line.changed", (l) => l.length);
  check(marked === 3, `ANSI.BAS: ${marked} lines marked changed, not the 3 indented`);

  // Pasted text, downloaded as UTF-8 with LF; then a structure hint jumps to its line.
  await load();
  const pasted = "FUNCTION Größe() AS LONG\nIF a THEN\nb = 1\nEND FUNCTION\n";
  await page.focus("#input");
  await page.keyboard.sendCharacter(pasted);
  await page.select("#encoding", "utf8");
  await page.select("#eol", "lf");
  await formatNow();
  const pastedGot = await downloadNow("formatted.bas");
  check(pastedGot.equals(native(Buffer.from(pasted, "utf8"))), "pasted text: the download differs");
  const hints = await page.$$eval("#structure li", (l) => l.map((li) => li.textContent));
  check(hints.length === 1 && /^Line 2: IF at line 2 is still open/.test(hints[0]), "hints: " + JSON.stringify(hints));
  await page.click("#structure li");
  const selected = await page.$eval("#input", (t) => t.value.slice(t.selectionStart, t.selectionEnd));
  check(selected === "IF a THEN", `the hint selected ${JSON.stringify(selected)}, not line 2`);

  // A character ANSI cannot hold is refused, not replaced.
  await load();
  await page.focus("#input");
  await page.keyboard.sendCharacter("PRINT \"\u20ac \u4e2d\"\n");
  await page.click("#format");
  const refusal = await page.$eval("#status", (s) => s.textContent);
  check(/^Not formatted: line 1 holds "\u4e2d", which ANSI/.test(refusal), "no refusal: " + refusal);
  check(await page.$eval("#download", (b) => b.disabled), "Download offered after a refusal");

  // 15 MB: the page's Format against the native zorvane-format on the same file.
  const pieces = inputs.map((n) => fs.readFileSync(path.join(golden, n), "latin1").replace(/\r?\n/g, "\r\n"));
  let big = "";
  while (big.length < 15 * 1024 * 1024) big += pieces.join("\r\n");
  const bigFile = path.join(tmp, "BIG.BAS");
  fs.writeFileSync(bigFile, big, "latin1");
  await load();
  await open(bigFile);
  // Turn about, seven times each, so a busy machine slows both alike; the best of each counts.
  const nativeMs = [], pageMs = [], engineMs = [];
  for (let i = 0; i < (benchMode ? 7 : 1); i++) {
    const t = process.hrtime.bigint();
    const run = spawnSync(zorvaneFormat, ["--no-config", bigFile], { maxBuffer: 1 << 30, cwd: tmp });
    nativeMs.push(Number(process.hrtime.bigint() - t) / 1e6);
    check(run.status === 0, "native run failed");
    // The previous result's lines are garbage by now: collected here, not inside the next Format.
    await page.evaluate(() => window.gc());
    pageMs.push(await formatNow());
    engineMs.push(Number(await page.evaluate(() => document.body.dataset.formatMs)));
  }
  const bigGot = await downloadNow("BIG.BAS");
  check(bigGot.equals(native(fs.readFileSync(bigFile))), "BIG.BAS: the download differs");
  const best = (a) => Math.min(...a);
  const ratio = best(engineMs) / best(nativeMs);
  console.log(`15 MB (${big.length} bytes): native zorvane-format ${best(nativeMs).toFixed(0)} ms, ` +
    `the page's Format ${best(engineMs).toFixed(0)} ms (${ratio.toFixed(2)}x), ` +
    `click to result shown ${best(pageMs)} ms`);
  console.log(`   native ${nativeMs.map((t) => t.toFixed(0)).join(" ")} ms; page ${engineMs.map((t) => t.toFixed(0)).join(" ")} ms`);
  if (benchMode)
    console.log(`   the page's Format against the native: ${ratio.toFixed(2)}x (target 1.3x: ` +
      `${ratio <= 1.3 ? "met" : "missed"})`);

  check(requests.length === 0, "network requests: " + requests.join(", "));
  await browser.close();
  fs.rmSync(tmp, { recursive: true, force: true });
  if (failures) fail(`${failures} check(s) failed`);
  console.log("web page: passed");
}
main().catch((e) => fail(e.stack || String(e)));
