#!/usr/bin/env bash
# The editor integrations tested with the real clients:
#   the VS Code grammar (vscode-tmgrammar-test) on annotated PowerBASIC snippets, and its
#   indentation rules against zorvane-format's;
#   Neovim and Emacs with eglot attaching to zorvane-format --lsp (ctest in build/);
#   the .vsix installed in VS Code (code-server) driven by chromium: Format Document, save,
#   the bytes on disk, the outline, a structure hint;
#   the web page in chromium: every golden pair, and a 15 MB file against the native engine.
# With --quick only the grammar, the indentation rules and the web page (what CI runs besides the
# ctest cases).
# Needs: bash scripts/deps.sh --editors (Debian packages), Node 20 with npm; npm modules are
# installed on first use, code-server by scripts/install-code-server.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
quick=0
[ "${1:-}" = --quick ] && quick=1
step() { printf '\n== %s\n' "$1"; SECONDS_AT=$SECONDS; }
took() { echo "   ($((SECONDS - SECONDS_AT)) s)"; }

step "VS Code grammar and indentation rules"
[ -x build/bin/zorvane-format ] || bash scripts/build.sh
(cd editors/vscode && { [ -d node_modules/vscode-tmgrammar-test ] || npm ci --no-audit --no-fund >/dev/null; }
 node tools/grammar.js --check
 node_modules/.bin/vscode-tmgrammar-test -g syntaxes/powerbasic.tmLanguage.json 'test/grammar/*.bas'
 node test/indentation.js ../../build/bin/zorvane-format)
took

web_page() {
  if ! command -v em++ >/dev/null || [ ! -x "${CHROMIUM:-/usr/bin/chromium}" ]; then
    echo "   skipped: em++ or chromium is missing (bash scripts/deps.sh --editors)"
    return
  fi
  (cd tests/editors/browser && { [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund >/dev/null; })
  bash web/build-web.sh >/dev/null
  node tests/editors/browser/web_page.js build/web/index.html build/bin/zorvane-format
}
if [ $quick = 1 ]; then
  step "The web page"
  web_page
  took
  exit 0
fi

step "Neovim and Emacs"
[ -x build/bin/zorvane-format ] || bash scripts/build.sh
cmake --build build -j 3 --target editors_tests >/dev/null
ctest --test-dir build -R '^(Neovim|Emacs)\.' --output-on-failure
took

step "Packages: the .vsix and the web page"
bash scripts/package-editors.sh
took

(cd tests/editors/browser && { [ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund >/dev/null; })
step "code-server install"
bash scripts/install-code-server.sh
took
step "VS Code (code-server) end to end"
node tests/editors/browser/vscode_e2e.js build/zorvane-linux-x64.vsix build/bin/zorvane-format
took

step "The web page"
web_page
took
