#!/usr/bin/env node
// Writes syntaxes/powerbasic.tmLanguage.json from files/keywords.txt, the words the formatter
// capitalizes, so the colours and the formatter agree on what a keyword is.
//   node tools/grammar.js [--check]   (--check: exit 1 when the file is not current)
"use strict";
const fs = require("fs");
const path = require("path");

const here = path.resolve(__dirname, "..");
const keywordsFile = path.resolve(here, "../../files/keywords.txt");
const out = path.join(here, "syntaxes/powerbasic.tmLanguage.json");

// Words that steer the flow or open and close blocks; the declaring words; the rest are plain.
const control = new Set(("IF THEN ELSE ELSEIF END SELECT CASE FOR TO STEP NEXT DO LOOP WHILE WEND UNTIL " +
  "EXIT ITERATE GOTO GOSUB RETURN CALL TRY CATCH FINALLY ON ERROR RESUME STOP").split(" "));
const storage = new Set(("SUB FUNCTION CALLBACK METHOD PROPERTY CLASS INTERFACE TYPE UNION MACRO " +
  "DECLARE DIM REDIM LOCAL GLOBAL STATIC INSTANCE THREADED COMMON SHARED CONST AS PTR POINTER " +
  "BYVAL BYREF BYCOPY OPTIONAL PRIVATE EXPORT LIB ALIAS CDECL SDECL INHERIT IMPLEMENTS " +
  "BYTE WORD DWORD INTEGER LONG QUAD SINGLE DOUBLE EXT EXTENDED CUR CURRENCY CURRENCYX CUX " +
  "STRING STRINGZ ASCIIZ ASCIZ WSTRING WSTRINGZ VARIANT OBJECT GUID IUNKNOWN IDISPATCH").split(" "));

const suffix = "[$%&!#@?]"; // the characters a PowerBASIC name or keyword may end with
const escape = (w) => w.replace(/[$&#%?!@.*+()[\]{}|\\^]/g, "\\$&");
// Longest first, so CHR$$ wins over CHR$ and PRINT# over PRINT.
const alternation = (words) =>
  [...words].sort((a, b) => b.length - a.length || a.localeCompare(b)).map(escape).join("|");

function grammar(text) {
  const words = text.split(/\s+/).filter(Boolean);
  const directives = words.filter((w) => w.startsWith("#")).map((w) => w.slice(1));
  const plain = words.filter((w) => !w.startsWith("#"));
  const bounded = (list) =>
    `(?i)(?<![\\w$%&!#@?.])(?:${alternation(list)})(?![\\w$%&!#@?])`;
  return {
    $schema: "https://raw.githubusercontent.com/martinring/tmlanguage/master/tmlanguage.json",
    name: "PowerBASIC",
    scopeName: "source.powerbasic",
    fileTypes: ["bas", "inc", "bi"],
    patterns: [
      { include: "#comment" },
      { include: "#directive" },
      { include: "#label" },
      { include: "#procedure" },
      { include: "#string" },
      { include: "#continuation" },
      { include: "#equate" },
      { include: "#number" },
      { include: "#keyword" },
      { include: "#operator" },
    ],
    repository: {
      comment: {
        patterns: [
          { name: "comment.line.apostrophe.powerbasic", match: "'.*$" },
          // REM starts a comment where a statement starts: at the line's start or after a colon.
          {
            name: "comment.line.rem.powerbasic",
            match: "(?i)(?:^|(?<=:))\\s*\\bREM\\b.*$",
          },
        ],
      },
      directive: {
        match: `(?i)^\\s*(#(?:${alternation(directives)}))(?![\\w$])`,
        captures: { 1: { name: "keyword.control.directive.powerbasic" } },
      },
      label: {
        patterns: [
          {
            match: "^\\s*([A-Za-z_][\\w]*)(:)(?!=)(?=\\s*(?:'.*)?$)",
            captures: {
              1: { name: "entity.name.label.powerbasic" },
              2: { name: "punctuation.separator.label.powerbasic" },
            },
          },
          { match: "^\\s*(\\d+)(?=\\s)", captures: { 1: { name: "entity.name.label.powerbasic" } } },
        ],
      },
      procedure: {
        match:
          "(?i)^\\s*(?:((?:CLASS|OVERRIDE|THREAD|CALLBACK)\\s+))?" +
          "(SUB|FUNCTION|FASTPROC|METHOD|PROPERTY(?:\\s+(?:GET|SET))?|MACRO|CLASS|INTERFACE|TYPE|UNION|ENUM)" +
          `\\s+(?!(?:AS|SET|GET|OBJRESULT)\\b)([A-Za-z_][\\w]*${suffix}*)`,
        captures: {
          1: { name: "storage.modifier.powerbasic" },
          2: { name: "storage.type.powerbasic" },
          3: { name: "entity.name.function.powerbasic" },
        },
      },
      string: {
        name: "string.quoted.double.powerbasic",
        begin: '"',
        end: '"(?!")|$',
        patterns: [{ name: "constant.character.escape.powerbasic", match: '""' }],
      },
      continuation: {
        match: "(?<=\\s|^)(_)(?=\\s*(?:'.*)?$)",
        captures: { 1: { name: "punctuation.separator.continuation.powerbasic" } },
      },
      equate: {
        match: "(?<![\\w$%&!#@?])[%$]{1,2}[A-Za-z_][\\w]*",
        name: "constant.other.equate.powerbasic",
      },
      number: {
        patterns: [
          {
            name: "constant.numeric.radix.powerbasic",
            match: "(?i)&(?:H[0-9A-F]+|B[01]+|O?[0-7]+)(?:&&|%|&|\\?\\?\\?|\\?\\?|\\?)?",
          },
          {
            name: "constant.numeric.decimal.powerbasic",
            match:
              "(?i)(?<![\\w$])(?:\\d+\\.?\\d*|\\.\\d+)(?:[ED][+-]?\\d+)?" +
              "(?:&&|%|&|\\?\\?\\?|\\?\\?|\\?|##|#|!|@@|@)?(?![\\w])",
          },
        ],
      },
      keyword: {
        patterns: [
          { name: "keyword.control.powerbasic", match: bounded(plain.filter((w) => control.has(w))) },
          { name: "storage.type.powerbasic", match: bounded(plain.filter((w) => storage.has(w))) },
          {
            name: "keyword.other.powerbasic",
            match: bounded(plain.filter((w) => !control.has(w) && !storage.has(w))),
          },
        ],
      },
      operator: {
        patterns: [
          { name: "keyword.operator.comparison.powerbasic", match: "<>|<=|>=|=<|=>|[<>=]" },
          { name: "keyword.operator.arithmetic.powerbasic", match: "[-+*/\\\\^]" },
          { name: "punctuation.separator.statement.powerbasic", match: ":" },
        ],
      },
    },
  };
}

const text = JSON.stringify(grammar(fs.readFileSync(keywordsFile, "latin1")), null, 2) + "\n";
if (process.argv.includes("--check")) {
  const current = fs.existsSync(out) ? fs.readFileSync(out, "utf8") : "";
  if (current !== text) {
    console.error(`${out} is out of date: run node editors/vscode/tools/grammar.js`);
    process.exit(1);
  }
} else {
  fs.writeFileSync(out, text);
}
