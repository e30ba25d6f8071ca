#!/usr/bin/env bash
# Installs code-server (VS Code in a browser) from npm into build-editors/code-server for the
# extension's end-to-end test, without its install scripts' downloads: Debian's ripgrep stands in
# for the one @vscode/ripgrep would fetch, and the native modules are compiled here against the
# installed Node's headers. Needs Node 20 (code-server 4.99 runs on it), ripgrep, build-essential and
# libkrb5-dev (scripts/deps.sh --editors installs the Debian ones).
set -euo pipefail
cd "$(dirname "$0")/.."
version=4.99.4
prefix=$PWD/build-editors/code-server
root=$prefix/node_modules/code-server
if [ -f "$prefix/.installed-$version" ]; then
  echo "code-server $version is in $prefix"
  exit 0
fi
command -v rg >/dev/null || { echo "ripgrep is missing: apt-get install ripgrep" >&2; exit 1; }
node_major=$(node -p 'process.versions.node.split(".")[0]')
[ "$node_major" = 20 ] || { echo "code-server $version needs Node 20, found $(node -v)" >&2; exit 1; }
# node-gyp builds against these headers instead of downloading them.
nodedir=$(dirname "$(dirname "$(readlink -f "$(command -v node)")")")
[ -f "$nodedir/include/node/node.h" ] || { echo "Node's headers are missing under $nodedir/include/node" >&2; exit 1; }
export npm_config_nodedir=$nodedir
mkdir -p "$prefix"
npm="npm --no-audit --no-fund --loglevel=error"
(cd "$prefix" && $npm install --ignore-scripts "code-server@$version")
(cd "$root/lib/vscode" && $npm install --ignore-scripts --omit=dev)
(cd "$root/lib/vscode/extensions" && $npm install --ignore-scripts --omit=dev)
# What code-server's own install script does after its downloads.
(cd "$root/lib/vscode" && rm -rf node_modules.asar && ln -s node_modules node_modules.asar
 cd bin/remote-cli && ln -sf code-linux.sh code-server
 cd ../helpers && ln -sf browser-linux.sh browser.sh)
rg_dir=$root/lib/vscode/node_modules/@vscode/ripgrep/bin
mkdir -p "$rg_dir" && ln -sf "$(command -v rg)" "$rg_dir/rg"
# Compiles every native module (argon2, node-pty, spdlog, the file watchers, kerberos, ...) from
# its source with npm's own node-gyp; their install scripts would fetch ready-made binaries.
node_gyp=$(dirname "$(readlink -f "$(command -v npm)")")/../node_modules/node-gyp/bin/node-gyp.js
find "$prefix/node_modules" -name binding.gyp -not -path '*/test/*' -not -path '*/node-addon-api/*' \
    -not -path '*/deps/*' -not -path '*/windows-*' -printf '%h\n' | sort -u |
  while read -r module; do
    echo "Compiling $module"
    if grep -q '"module_name"' "$module/package.json"; then
      # node-pre-gyp's modules name their output in package.json; it compiles them when told to.
      (cd "$module" && node "$prefix/node_modules/@mapbox/node-pre-gyp/bin/node-pre-gyp" rebuild \
         --build-from-source --nodedir="$nodedir" >/dev/null)
    else
      (cd "$module" && node "$node_gyp" rebuild --nodedir="$nodedir" -j 3 >/dev/null)
    fi
  done
touch "$prefix/.installed-$version"
echo "code-server $version is in $prefix"
