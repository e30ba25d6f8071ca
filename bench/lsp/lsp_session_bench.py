#!/usr/bin/env python3
"""zorvane-format --lsp on a large document against zorvane-format on standard input.

The document is made by bench/cli/make_source.sh. Rounds of: the server opened on it (initialize,
didOpen, a formatting request) until both its diagnostics and the formatting answer are in,
then CHANGES incremental changes of one line in the middle, each until its new diagnostics are
in; and the command line formatting the same bytes from standard input to a pipe. The report
gives the median wall times, the server's against the command line's, the change's in ms, and
each one's largest peak resident memory against the document's size. The server publishes
diagnostics once no more input waits, with no timer. The change is also given against the
command line's formatting of the whole document, its yardstick in the same run.

Usage: bench/lsp/lsp_session_bench.py TOOL [--mb 100] [--runs 3] [--changes 5]
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_SOURCE = os.path.join(HERE, "..", "cli", "make_source.sh")


def measured(peak_file, argv):
    # A process started from this one would count this one's memory in its peak (the peak of a
    # process survives exec): GNU time starts the tool from a small process of its own.
    return ["/usr/bin/time", "-f", "%M", "-o", peak_file] + argv


def peak_of(peak_file):
    with open(peak_file) as f:
        kb = int(f.read().split()[-1])
    os.remove(peak_file)
    return kb * 1024


def frame(message):
    body = json.dumps(message).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


class Session:
    """The server's answers, read as they come on a thread of their own."""

    def __init__(self, tool):
        self.peak_file = tempfile.mktemp(prefix="zorvane-peak-")
        self.proc = subprocess.Popen(measured(self.peak_file, [tool, "--lsp", "--no-config"]),
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL)
        self.cond = threading.Condition()
        self.messages = []
        self.spare = bytearray(1 << 20)
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        out = self.proc.stdout
        while True:
            header = b""
            while not header.endswith(b"\r\n\r\n"):
                byte = out.read(1)
                if not byte:
                    return
                header += byte
            length = int(header.split(b"Content-Length:")[1].split(b"\r\n")[0])
            # Only what the bench waits for is kept, from the body's start: a formatting answer
            # can be hundreds of MB. The rest is read into one reused buffer and dropped, as
            # `cat` drops the command line's output, so that neither side is timed making
            # memory for bytes nobody keeps.
            head = out.read(min(length, 300))
            left = length - len(head)
            while left > 0:
                got = out.readinto(memoryview(self.spare)[:min(left, len(self.spare))])
                if not got:
                    return
                left -= got
            head = head.decode(errors="replace")
            found_id = re.search(r'"id":(\d+)', head)
            found_method = re.search(r'"method":"([^"]+)"', head)
            kept = {"id": int(found_id.group(1)) if found_id else None,
                    "method": found_method.group(1) if found_method else None}
            with self.cond:
                self.messages.append(kept)
                self.cond.notify_all()

    def send(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def wait_for(self, test):
        with self.cond:
            while True:
                for i, m in enumerate(self.messages):
                    if test(m):
                        del self.messages[i]
                        return
                self.cond.wait()

    def close(self):
        self.send(frame({"jsonrpc": "2.0", "id": 99, "method": "shutdown"}) +
                  frame({"jsonrpc": "2.0", "method": "exit"}))
        self.proc.stdin.close()
        self.proc.wait()
        return peak_of(self.peak_file)


def server_round(tool, text, changes):
    uri = "file:///bench/doc.bas"
    lines = text.count("\n")
    session = Session(tool)
    opening = (frame({"jsonrpc": "2.0", "id": 1, "method": "initialize",
                      "params": {"capabilities": {}}}) +
               frame({"jsonrpc": "2.0", "method": "initialized", "params": {}}) +
               frame({"jsonrpc": "2.0", "method": "textDocument/didOpen",
                      "params": {"textDocument": {"uri": uri, "languageId": "powerbasic",
                                                  "version": 1, "text": text}}}) +
               frame({"jsonrpc": "2.0", "id": 2, "method": "textDocument/formatting",
                      "params": {"textDocument": {"uri": uri},
                                 "options": {"tabSize": 4, "insertSpaces": True}}}))
    start = time.perf_counter()
    session.send(opening)
    session.wait_for(lambda m: m["id"] == 2)
    session.wait_for(lambda m: m["method"] == "textDocument/publishDiagnostics")
    opened = time.perf_counter() - start
    changed = []
    for version in range(changes):
        at = {"line": lines // 2, "character": 0}
        end = at if version % 2 == 0 else {"line": lines // 2 + 1, "character": 0}
        change = {"range": {"start": at, "end": end},
                  "text": "IF unbalanced THEN\r\n" if version % 2 == 0 else ""}
        start = time.perf_counter()
        session.send(frame({"jsonrpc": "2.0", "method": "textDocument/didChange",
                            "params": {"textDocument": {"uri": uri, "version": version + 2},
                                       "contentChanges": [change]}}))
        session.wait_for(lambda m: m["method"] == "textDocument/publishDiagnostics")
        changed.append(time.perf_counter() - start)
    return opened, statistics.median(changed), session.close()


def cli_round(tool, source):
    start = time.perf_counter()
    with open(source, "rb") as f:
        peak_file = tempfile.mktemp(prefix="zorvane-peak-")
        proc = subprocess.Popen(measured(peak_file, [tool, "--no-config"]), stdin=f,
                                stdout=subprocess.PIPE)
        reader = subprocess.Popen(["cat"], stdin=proc.stdout, stdout=subprocess.DEVNULL)
        proc.stdout.close()
        proc.wait()
        reader.wait()
    return time.perf_counter() - start, peak_of(peak_file)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tool")
    parser.add_argument("--mb", type=int, default=100)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--changes", type=int, default=5)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="zorvane-lsp-bench-") as work:
        source = os.path.join(work, "doc.bas")
        subprocess.run([MAKE_SOURCE, source, str(args.mb)], check=True)
        with open(source, "rb") as f:
            text = f.read().decode("utf-8", errors="replace")
        with open(source, "wb") as f:
            f.write(text.encode("utf-8"))
        size = os.path.getsize(source)
        opens, changes, cli = [], [], []
        server_peak = cli_peak = 0
        for _ in range(args.runs):
            opened, changed, peak = server_round(args.tool, text, args.changes)
            opens.append(opened)
            changes.append(changed)
            server_peak = max(server_peak, peak)
            seconds, peak = cli_round(args.tool, source)
            cli.append(seconds)
            cli_peak = max(cli_peak, peak)
        o, c, t = (statistics.median(x) for x in (opens, changes, cli))
        print(f"{size / 1048576:.1f} MB, {args.runs} rounds, median wall time")
        print(f"server: open to diagnostics and formatting {o:7.3f} s  {o / t:5.2f} of the command "
              f"line; peak {server_peak / 1048576:7.1f} MB, {server_peak / size:4.2f} of the document")
        print(f"server: a change to new diagnostics   {1000 * c:7.1f} ms  {c / t:5.3f} of the command "
              f"line")
        print(f"command line on standard input        {t:7.3f} s; peak {cli_peak / 1048576:7.1f} MB, "
              f"{cli_peak / size:4.2f} of the document")


if __name__ == "__main__":
    sys.exit(main())
