#!/usr/bin/env node
// The language configuration's indentation rules (what VS Code does as you type) against the
// formatter: a line must match increaseIndentPattern exactly when zorvane-format indents the line
// after it further, and decreaseIndentPattern exactly when it writes the line itself further out
// than the line before. Each line is tried two blocks deep in a SUB, after a body line. A
// procedure starts at the margin whatever is open, which is more than a one-level outdent can
// do: its outdent is not asked of the rules.
//   node test/indentation.js ZORVANE_FORMAT
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const path = require("path");

const zorvaneFormat = path.resolve(process.argv[2]);
const config = JSON.parse(fs.readFileSync(path.join(__dirname, "../language-configuration.json"), "utf8"));
const rule = (r) => new RegExp(r.pattern, r.flags);
const increase = rule(config.indentationRules.increaseIndentPattern);
const decrease = rule(config.indentationRules.decreaseIndentPattern);

// The openers, middles and closers of the formatter's rule table, the one-line forms that open
// nothing, and plain statements that begin like them.
const lines = [
  "SUB Main", "Sub Main(BYVAL x AS LONG)", "FUNCTION Area() AS LONG", "FUNCTION = 5", "CALLBACK FUNCTION DlgProc",
  "THREAD FUNCTION Worker(BYVAL p AS LONG) AS LONG", "FASTPROC Quick", "MACRO Twice(x)", "MACRO One = 1",
  "TYPE Point", "TYPE SET a = b", "UNION Both", "ENUM Colours", "CLASS Shape", "INTERFACE IShape",
  "METHOD Area() AS LONG", "PROPERTY GET Size() AS LONG", "PROPERTY SET Size(v AS LONG)",
  "CLASS METHOD Make", "OVERRIDE METHOD Area", "PREFIX \"CALL \"", "ASMDATA Table",
  "IF a THEN", "if a then ' why", "IF a THEN b = 1", "IF a THEN b = 1 ELSE c = 2", "IF a GOTO Done",
  "ELSEIF b THEN", "ELSE", "else ' otherwise", "END IF", "#IF %DEBUG", "#ELSEIF %TRACE", "#ELSE", "#ENDIF",
  "FOR i = 1 TO 10", "FOR i = 1 TO 3 : NEXT", "NEXT", "NEXT i", "DO", "DO WHILE x < 3", "DO : LOOP",
  "LOOP", "LOOP UNTIL done", "WHILE x", "WEND", "SELECT CASE k", "CASE 1", "CASE ELSE", "END SELECT",
  "TRY", "CATCH", "FINALLY", "END TRY", "END SUB", "END FUNCTION", "END TYPE", "END CLASS",
  "END INTERFACE", "END METHOD", "END PROPERTY", "END MACRO", "END UNION", "END ENUM",
  "EXIT FUNCTION", "EXIT SUB", "EXIT DO", "ITERATE LOOP", "x = 1", "CALL Done", "PRINT \"IF\"",
  "DECLARE FUNCTION F LIB \"k.dll\" ALIAS \"F\" () AS LONG", "ENDIF",
];

// The END of a procedure or container, and #ENDIF, close only their own opener (a stray one keeps
// the level), so they are tried after it, inside an #IF so that they stand off the margin.
const owners = {
  "END FUNCTION": ["FUNCTION Probe"], "END TYPE": ["TYPE Probe"], "END CLASS": ["CLASS Probe"],
  "END INTERFACE": ["INTERFACE IProbe"], "END METHOD": ["CLASS Probe", "METHOD M"],
  "END PROPERTY": ["CLASS Probe", "PROPERTY GET P"], "END MACRO": ["MACRO Probe"],
  "END UNION": ["UNION Probe"], "END ENUM": ["ENUM Probe"], "#ENDIF": ["#IF %B"],
};
const probe = (line) => {
  const opener = owners[line];
  if (!opener) return `SUB Probe\nWHILE q\ny = 1\n${line}\nx = 1\nWEND\nEND SUB\n`;
  return `#IF %A\n${opener.join("\n")}\ny = 1\n${line}\nx = 1\n#ENDIF\n`;
};

const indent = (line) => line.length - line.trimStart().length;
let failures = 0;
for (const line of lines) {
  const input = probe(line);
  const out = execFileSync(zorvaneFormat, ["--no-config"], { input }).toString().split(/\r?\n/);
  const at = out.findIndex((l, n) => n > 1 && l.trim() === line);
  const before = out.slice(0, at).reverse().find((l) => l.trim() !== ""), self = out[at], after = out.slice(at + 1).find((l) => l.trim() !== "");
  const opens = indent(after) > indent(self);
  const outdents = indent(self) < indent(before);
  const problems = [];
  if (increase.test(line) !== opens) problems.push(`increaseIndentPattern ${opens ? "misses" : "matches"} it`);
  if (decrease.test(line) !== outdents && indent(self) > 0) {
    problems.push(`decreaseIndentPattern ${outdents ? "misses" : "matches"} it`);
  }
  if (problems.length) {
    failures++;
    console.error(`"${line}": ${problems.join("; ")} (formatted: ${JSON.stringify([before, self, after])})`);
  }
}
if (failures) {
  console.error(`indentation rules: ${failures} of ${lines.length} lines disagree with zorvane-format`);
  process.exit(1);
}
console.log(`indentation rules: all ${lines.length} lines as zorvane-format indents them`);
