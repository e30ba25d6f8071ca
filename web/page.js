// The page around the engine: the input as bytes (a file's own, or the text typed or pasted,
// encoded as the Encoding and Line ends lists say), Format in the engine, the result beside the
// input with its changed lines marked, the structure report, and Download of the result's bytes.
"use strict";

const $ = (id) => document.getElementById(id);
const ui = {
  open: $("open"), format: $("format"), download: $("download"), encoding: $("encoding"), eol: $("eol"),
  status: $("status"), options: $("options"), input: $("input"), inputName: $("inputName"),
  output: $("output"), changed: $("changed"), structure: $("structure"),
};

// Windows-1252 both ways; the five bytes it leaves undefined stand for themselves (U+0081 ...).
const ansiDecoder = new TextDecoder("windows-1252");
const ansiCodes = ansiDecoder.decode(Uint8Array.from({ length: 256 }, (_, i) => i));
const ansiByChar = new Map([...ansiCodes].map((c, i) => [c, i]));
function encodeAnsi(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) {
    const code = text.charCodeAt(i);
    if (code < 0x80) bytes[i] = code;
    else if (ansiByChar.has(text[i])) bytes[i] = ansiByChar.get(text[i]);
    else {
      const line = text.slice(0, i).split("\n").length;
      throw new Error(`line ${line} holds "${String.fromCodePoint(text.codePointAt(i))}", which ANSI ` +
        "(Windows-1252) cannot hold: choose UTF-8");
    }
  }
  return bytes;
}
const utf8Decoder = new TextDecoder("utf-8", { fatal: true });
function decode(bytes, encoding) {
  return encoding === "utf8" ? new TextDecoder("utf-8").decode(bytes) : ansiDecoder.decode(bytes);
}
// A file is UTF-8 when its bytes are (a BOM or not), otherwise ANSI, as PowerBASIC editors save.
function detectEncoding(bytes) {
  try { utf8Decoder.decode(bytes); } catch { return "ansi"; }
  return "utf8";
}
function detectEol(bytes) {
  for (let i = 1; i < bytes.length; i++) if (bytes[i] === 10) return bytes[i - 1] === 13 ? "crlf" : "lf";
  return "crlf";
}

let engine;
const optionInputs = []; // [index, element, isSwitch]
let fileBytes = null; // the opened file's bytes, while the text is as opened
let fileName = "formatted.bas";
let utf8Bom = false; // the opened file began with one: an edited text keeps it
let result = null; // the formatted bytes
let resultLines = [];
let changedLines = new Set();

function call(fn, bytes) {
  const ptr = engine._malloc(Math.max(1, bytes.length));
  engine.HEAPU8.set(bytes, ptr);
  const ok = fn(ptr, bytes.length);
  engine._free(ptr);
  if (!ok) throw new Error(engine.UTF8ToString(engine._zv_error()));
  const at = engine._zv_result();
  return engine.HEAPU8.slice(at, at + engine._zv_result_size());
}

function buildOptions() {
  for (let i = 0; i < engine._zv_option_count(); i++) {
    const key = engine.UTF8ToString(engine._zv_option_server_key(i));
    const help = engine.UTF8ToString(engine._zv_option_help(i));
    const isSwitch = engine._zv_option_is_switch(i) === 1;
    const label = document.createElement("label");
    label.title = help;
    const input = document.createElement("input");
    input.id = "option-" + key;
    input.dataset.key = engine.UTF8ToString(engine._zv_option_key(i));
    if (isSwitch) {
      input.type = "checkbox";
      input.checked = engine._zv_option_default(i) === 1;
    } else {
      input.type = "number";
      input.min = engine._zv_option_least(i);
      input.max = engine._zv_option_most(i);
      input.value = engine._zv_option_default(i);
    }
    label.append(isSwitch ? input : "", help, isSwitch ? "" : input);
    ui.options.append(label);
    optionInputs.push([i, input, isSwitch]);
  }
}

function applyOptions() {
  for (const [i, input, isSwitch] of optionInputs) {
    const value = isSwitch ? (input.checked ? 1 : 0) : Number(input.value);
    if (!Number.isInteger(value) || !engine._zv_set_option(i, value)) {
      throw new Error(`${input.parentElement.textContent.trim()}: ${input.value} is not a whole number from ` +
        `${input.min} to ${input.max}`);
    }
  }
}

function inputBytes() {
  if (fileBytes) return fileBytes;
  let text = ui.input.value.replace(/\r\n?/g, "\n");
  if (ui.eol.value === "crlf") text = text.replace(/\n/g, "\r\n");
  if (ui.encoding.value !== "utf8") return encodeAnsi(text);
  return new TextEncoder().encode((utf8Bom ? "\ufeff" : "") + text);
}

function splitLines(text) {
  const lines = text.split(/\r?\n/);
  if (lines.length > 1 && lines[lines.length - 1] === "") lines.pop();
  return lines;
}

// The result's lines that differ from the input's: the lines that are not blank are paired in
// order (Format moves no text from one line to another); a blank line is new where the run it
// belongs to is longer than the input's run at the same place.
function markChanges(before, after) {
  const changed = new Set();
  const runs = (lines) => {
    const text = [], blanks = [0];
    for (const [n, line] of lines.entries()) {
      if (line.trim() === "") blanks[blanks.length - 1]++;
      else { text.push([n, line]); blanks.push(0); }
    }
    return { text, blanks };
  };
  const a = runs(before), b = runs(after);
  if (a.text.length !== b.text.length) {
    for (let n = 0; n < after.length; n++) if (after[n] !== before[n]) changed.add(n);
    return changed;
  }
  let line = 0;
  for (let k = 0; k <= b.text.length; k++) {
    const extra = b.blanks[k] - a.blanks[k];
    for (let j = 0; j < b.blanks[k]; j++, line++) if (j >= b.blanks[k] - extra) changed.add(line);
    if (k < b.text.length) {
      if (b.text[k][1] !== a.text[k][1]) changed.add(b.text[k][0]);
      line = b.text[k][0] + 1;
    }
  }
  return changed;
}

// Only the lines in view are in the page, so a result of a million lines scrolls as one of ten.
const lineHeight = 18;
function renderOutput() {
  const view = ui.output;
  const spacer = view.firstElementChild;
  spacer.style.height = resultLines.length * lineHeight + "px";
  for (const old of view.querySelectorAll(".line")) old.remove();
  const first = Math.max(0, Math.floor(view.scrollTop / lineHeight) - 5);
  const last = Math.min(resultLines.length, first + Math.ceil(view.clientHeight / lineHeight) + 10);
  const pieces = document.createDocumentFragment();
  for (let n = first; n < last; n++) {
    const div = document.createElement("div");
    div.className = changedLines.has(n) ? "line changed" : "line";
    div.style.top = n * lineHeight + "px";
    div.textContent = resultLines[n] || " ";
    pieces.append(div);
  }
  view.append(pieces);
}
ui.output.addEventListener("scroll", () => requestAnimationFrame(renderOutput));

function jumpToInputLine(line) {
  const lines = ui.input.value.split("\n");
  let at = 0;
  for (let n = 0; n < line - 1 && n < lines.length; n++) at += lines[n].length + 1;
  ui.input.focus();
  ui.input.setSelectionRange(at, at + (lines[line - 1] || "").length);
  ui.input.scrollTop = Math.max(0, (line - 5) * lineHeight);
}

function showStructure(bytes) {
  ui.structure.replaceChildren();
  const text = new TextDecoder("utf-8").decode(call(engine._zv_structure, bytes));
  const hints = text.split("\n").filter(Boolean);
  for (const hint of hints) {
    const tab = hint.indexOf("\t");
    const line = Number(hint.slice(0, tab));
    const li = document.createElement("li");
    li.textContent = `Line ${line}: ${hint.slice(tab + 1)}`;
    li.dataset.line = line;
    li.addEventListener("click", () => jumpToInputLine(line));
    ui.structure.append(li);
  }
  if (hints.length === 0) {
    const li = document.createElement("li");
    li.className = "none";
    li.textContent = "The blocks balance.";
    ui.structure.append(li);
  }
}

function format() {
  try {
    applyOptions();
    const bytes = inputBytes();
    const encoding = fileBytes ? detectEncoding(bytes) : ui.encoding.value;
    const started = performance.now();
    result = call(engine._zv_format, bytes);
    const formatMs = performance.now() - started;
    const before = splitLines(decode(bytes, encoding));
    resultLines = splitLines(decode(result, encoding));
    changedLines = markChanges(before, resultLines);
    ui.output.scrollTop = 0;
    renderOutput();
    showStructure(bytes);
    ui.changed.textContent = `(${changedLines.size} changed line${changedLines.size === 1 ? "" : "s"} marked)`;
    ui.download.disabled = false;
    ui.status.textContent = `Formatted ${bytes.length.toLocaleString("en")} bytes in ${Math.round(formatMs)} ms.`;
    document.body.dataset.formatMs = formatMs.toFixed(1);
    document.body.dataset.formatted = String(Number(document.body.dataset.formatted || 0) + 1);
  } catch (error) {
    ui.status.textContent = "Not formatted: " + error.message;
    document.body.dataset.formatted = String(Number(document.body.dataset.formatted || 0) + 1);
  }
}

function download() {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([result], { type: "application/octet-stream" }));
  link.download = fileName;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

ui.open.addEventListener("change", async () => {
  const file = ui.open.files[0];
  if (!file) return;
  const bytes = new Uint8Array(await file.arrayBuffer());
  fileName = file.name;
  ui.encoding.value = detectEncoding(bytes);
  ui.eol.value = detectEol(bytes);
  ui.input.value = decode(bytes, ui.encoding.value);
  fileBytes = bytes;
  utf8Bom = bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf;
  ui.inputName.textContent = `${file.name} (${ui.encoding.value === "utf8" ? "UTF-8" : "ANSI"}, ` +
    `${ui.eol.value === "crlf" ? "CR LF" : "LF"})`;
  ui.open.value = "";
  document.body.dataset.opened = String(Number(document.body.dataset.opened || 0) + 1);
});
// Typing or pasting makes the text the input; it is encoded as the two lists say.
ui.input.addEventListener("input", () => {
  fileBytes = null;
  ui.inputName.textContent = "Input";
});
for (const list of [ui.encoding, ui.eol]) list.addEventListener("change", () => { fileBytes = null; });
ui.format.addEventListener("click", format);
ui.download.addEventListener("click", download);

// A first pass over a few thousand lines at load lets the browser compile the engine's busy
// loops fully before a user's large file arrives.
function warmUp() {
  const block = "SUB Warm\r\nIF a THEN\r\nFOR i = 1 TO 2\r\nx = i ' note\r\nNEXT\r\nEND IF\r\nEND SUB\r\n";
  const bytes = encodeAnsi(block.repeat(3000));
  for (let i = 0; i < 3; i++) call(engine._zv_format, bytes);
}

ZorvaneEngine().then((module) => {
  engine = module;
  warmUp();
  buildOptions();
  ui.format.disabled = false;
  ui.status.textContent = "Ready.";
  document.body.dataset.ready = "1";
});
