#!/usr/bin/env bash
# Builds the web page into build/web/: index.html with the engine (format/) compiled to
# WebAssembly by Debian's emscripten into one script, zorvane-engine.js, that carries its module
# inline, so the page works from file:// and offline.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v em++ >/dev/null || { echo "em++ is missing: apt-get install emscripten" >&2; exit 1; }
# emscripten's JavaScript passes load Debian's node-acorn, which a Node not from Debian does not
# look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
out=build/web
mkdir -p "$out" build/web-obj
exports=$(printf '"_%s",' zv_option_count zv_option_key zv_option_server_key zv_option_help \
  zv_option_is_switch zv_option_least zv_option_most zv_option_default zv_set_option zv_format \
  zv_structure zv_result zv_result_size zv_error malloc free)
flags=(-std=c++20 -O3 -flto -fwasm-exceptions -Wall -Wextra -I.)
objects=()
pids=()
for src in format/*.cpp web/Engine.cpp; do
  obj=build/web-obj/$(basename "$src" .cpp).o
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ -n "$(find format bytes -name '*.h' -newer "$obj")" ]; then
    em++ "${flags[@]}" -c "$src" -o "$obj" &
    pids+=($!)
  fi
  objects+=("$obj")
done
for pid in "${pids[@]}"; do wait "$pid"; done
em++ "${flags[@]}" "${objects[@]}" -o "$out/zorvane-engine.js" \
  -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=ZorvaneEngine -sENVIRONMENT=web \
  -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=4GB -sINITIAL_MEMORY=256MB \
  "-sEXPORTED_FUNCTIONS=[${exports%,}]" '-sEXPORTED_RUNTIME_METHODS=["UTF8ToString","HEAPU8"]'
cp web/index.html web/page.js web/page.css "$out/"
echo "$out/index.html"
