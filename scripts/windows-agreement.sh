#!/usr/bin/env bash
# Runs zorvane-format.exe under Wine and the Linux zorvane-format on the same inputs and compares
# their standard output, standard error, exit code and rewritten files byte for byte: every golden
# pair and edge-case file by path, by standard input and with -i, --check, --diff, --structure,
# --lines and a .zorvane.ini, plus one language-server exchange. Prints the time of a 15 MB file.
# Usage: scripts/windows-agreement.sh LINUX_EXE WINDOWS_EXE
set -euo pipefail
linux=$(realpath "$1")
windows=$(realpath "$2")
root=$(cd "$(dirname "$0")/.." && pwd)
export WINEDEBUG=-all LC_ALL=C
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# The inputs: the golden pairs, the sample, and the bytes a port gets wrong.
mkdir inputs
for f in "$root"/tests/format/golden/*.input; do cp "$f" "inputs/$(basename "${f%.input}").bas"; done
cp "$root/files/sample.bas" inputs/sample-file.bas
# Large enough to be mapped rather than read.
: > inputs/large.bas
while (( $(stat -c %s inputs/large.bas) < 1500000 )); do cat "$root/files/sample.bas" >> inputs/large.bas; done
printf 'SUB A\r\nIF X THEN\r\nPRINT 1\r\nEND IF\r\nEND SUB\r\n' > inputs/crlf.bas
printf 'SUB A\nIF X THEN\nPRINT 1\nEND IF\nEND SUB\n' > inputs/lf.bas
printf 'SUB A\r\nPRINT "\x80\x81\xE9\xFF"\r\nEND SUB\r\n' > inputs/ansi.bas
printf 'SUB A\r\nPRINT 1\x1A\r\n\x1AEND SUB\r\n' > inputs/ctrlz.bas
printf 'SUB A\r\n  PRINT "\x00"\r\nEND SUB\x00\r\n' > inputs/nulbyte.bas
printf 'SUB A\r\nPRINT 1\nEND SUB' > inputs/mixed.bas
printf '\xEF\xBB\xBFSUB A\r\nPRINT "\xE2\x82\xAC"\r\nEND SUB\r\n' > inputs/utf8.bas

failures=0
runs=0
# run NAME ARGS...: both programs in folders of their own holding the same files; the results,
# the folder afterwards included, must agree. With NORMALIZE set, the paths Windows names with
# backslashes (a folder walked from ".") are compared with forward slashes.
run() {
    local name=$1
    shift
    for side in linux windows; do
        rm -rf "$side"
        cp -r inputs "$side"
        local exe=$linux
        [[ $side == windows ]] && exe="$wine $windows"
        (cd "$side" && set +e && eval "$exe $*" > ../"$side".out 2> ../"$side".err
         echo $? > ../"$side".rc)
    done
    runs=$((runs + 1))
    local what
    if [[ -n ${NORMALIZE:-} ]]; then
        for what in out err; do tr '\\' / < windows.$what > windows.$what.n; mv windows.$what.n windows.$what; done
    fi
    for what in out err rc; do
        if ! cmp -s linux.$what windows.$what; then
            echo "DIFFERS ($what): $name: $*"
            diff <(od -c linux.$what | head -20) <(od -c windows.$what | head -20) || true
            failures=$((failures + 1))
            return
        fi
    done
    if ! diff -r linux windows > /dev/null; then
        echo "DIFFERS (files): $name: $*"
        diff -r linux windows | head -5 || true
        failures=$((failures + 1))
    fi
}

for input in inputs/*.bas; do
    file=$(basename "$input")
    ini=$root/tests/format/golden/${file%.bas}.ini
    settings=""
    [[ -f $ini ]] && settings="--settings '$ini'"
    run "$file" "$settings $file"
    run "$file" "$settings < $file"
    run "$file" "$settings -i $file"
    run "$file" "$settings --check $file"
    run "$file" "$settings --diff $file"
    run "$file" "--structure $file"
    run "$file" "$settings --lines 2-3 $file"
done
# Several files, a folder walk, a missing file, a .zorvane.ini in a folder above the file.
run walk "-i ./"
run walk "--check ./"
NORMALIZE=1 run walk "--check ."
NORMALIZE=1 run walk "-i ."
run missing "missing.bas crlf.bas"
mkdir -p inputs/project/src
printf '[All]\nIndentSize=2\n' > inputs/project/.zorvane.ini
cp inputs/crlf.bas inputs/project/src/p.bas
run project "project/src/p.bas"
run project "< project/src/p.bas --stdin-filename project/src/p.bas"
run project "-i project"
# A link to a folder met in a walk is not followed. (Wine shows a Unix link to a file as the file
# itself, so only the folder's link can be compared.)
mkdir -p inputs/linked
cp inputs/crlf.bas inputs/linked/own.bas
ln -s ../project inputs/linked/elsewhere
run links "-i linked"
run links "--check linked/"
run usage "--no-such-option"
run usage "--version"

# One language-server exchange, framed as a client frames it.
frame() { printf 'Content-Length: %d\r\n\r\n%s' "${#1}" "$1"; }
# CR LF and a lone LF, a character beyond ASCII, NUL and Ctrl+Z, as JSON escapes.
text='SUB A\r\nIF X THEN\r\nPRINT \"\u00e9\u0000\"\u001a\nEND IF\r\nEND SUB\r\n'
{
    frame '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"processId":null,"rootUri":null,"capabilities":{}}}'
    frame '{"jsonrpc":"2.0","method":"initialized","params":{}}'
    frame '{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///z%3A/tmp/a.bas","languageId":"powerbasic","version":1,"text":"'"$text"'"}}}'
    frame '{"jsonrpc":"2.0","id":2,"method":"textDocument/formatting","params":{"textDocument":{"uri":"file:///z%3A/tmp/a.bas"},"options":{"tabSize":4,"insertSpaces":true}}}'
    frame '{"jsonrpc":"2.0","id":3,"method":"textDocument/rangeFormatting","params":{"textDocument":{"uri":"file:///z%3A/tmp/a.bas"},"range":{"start":{"line":1,"character":0},"end":{"line":3,"character":0}},"options":{"tabSize":4,"insertSpaces":true}}}'
    frame '{"jsonrpc":"2.0","id":4,"method":"textDocument/documentSymbol","params":{"textDocument":{"uri":"file:///z%3A/tmp/a.bas"}}}'
    frame '{"jsonrpc":"2.0","id":5,"method":"textDocument/foldingRange","params":{"textDocument":{"uri":"file:///z%3A/tmp/a.bas"}}}'
    frame '{"jsonrpc":"2.0","id":6,"method":"shutdown"}'
    frame '{"jsonrpc":"2.0","method":"exit"}'
} > inputs/exchange.lsp
run lsp "--lsp < exchange.lsp"
run lsp "--lsp < <(cat exchange.lsp)"

# A client names the file by a URI with a drive letter and percent escapes: the server finds the
# .zorvane.ini beside it (two blanks of indentation), as Linux does for its own URI of the file.
exchange() {
    frame '{"jsonrpc":"2.0","id":1,"method":"initialize","params":{"processId":null,"rootUri":null,"capabilities":{}}}'
    frame '{"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"'"$1"'","languageId":"powerbasic","version":1,"text":"'"$text"'"}}}'
    frame '{"jsonrpc":"2.0","id":2,"method":"textDocument/formatting","params":{"textDocument":{"uri":"'"$1"'"},"options":{"tabSize":4,"insertSpaces":true}}}'
    frame '{"jsonrpc":"2.0","id":3,"method":"shutdown"}'
    frame '{"jsonrpc":"2.0","method":"exit"}'
}
rm -rf linux windows && cp -r inputs linux && cp -r inputs windows
exchange "file://$work/linux/project/src/p.bas" > uri-linux.lsp
exchange "file:///z%3A${work//\//%2F}/windows/project/src/p.bas" > uri-windows.lsp
"$linux" --lsp < uri-linux.lsp > linux.out
$wine "$windows" --lsp < uri-windows.lsp > windows.out
runs=$((runs + 1))
if ! grep -q '"newText":"  ' linux.out || ! cmp -s linux.out windows.out; then
    echo "DIFFERS: the server's project settings by a drive-letter URI"
    failures=$((failures + 1))
fi

echo "windows-agreement: $runs runs, $failures differ"

# A 15 MB file, after start-up (a run on an empty file) is taken off; both times are printed.
: > big.bas
while (( $(stat -c %s big.bas) < 15000000 )); do cat "$root/files/sample.bas" >> big.bas; done
: > empty.bas
elapsed() { local s=$(date +%s%N); "$@" > /dev/null 2>&1 || true; echo $(( ($(date +%s%N) - s) / 1000000 )); }
# The median of 7 runs each, taken in turn, so that a busy machine weighs on all four alike.
declare -a lb le wb we
for _ in 1 2 3 4 5 6 7; do
    lb+=("$(elapsed "$linux" big.bas)"); le+=("$(elapsed "$linux" empty.bas)")
    wb+=("$(elapsed $wine "$windows" big.bas)"); we+=("$(elapsed $wine "$windows" empty.bas)")
done
median() { printf '%s\n' "$@" | sort -n | sed -n 4p; }
linux_big=$(median "${lb[@]}"); linux_empty=$(median "${le[@]}")
wine_big=$(median "${wb[@]}"); wine_empty=$(median "${we[@]}")
echo "15 MB file (median of 7): Linux ${linux_big} ms (start-up ${linux_empty} ms), Wine ${wine_big} ms (start-up ${wine_empty} ms)"
echo "after start-up: Linux $((linux_big - linux_empty)) ms, Wine $((wine_big - wine_empty)) ms"
[[ $failures == 0 ]]
