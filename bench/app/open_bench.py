#!/usr/bin/env python3
"""The window's open of a 50 MB ANSI file against SciTE opening the same file.

Both programs start with the file (ours from its settings file's FileName, SciTE from its command
line), in windows of the same size under their own Xvfb and openbox. A run lasts from the
program's start until its window is mapped with the file's name in its title and the process
has gone idle: the end is the first moment after which all its threads together take less than
IDLE_CPU_MS of processor time in the next IDLE_MS. The processor time is read from
/proc/PID/task/*/schedstat every few milliseconds, so threads that come and go (SciTE reads a
file on a thread of its own) are counted.

The start-up of the two programs differs (Qt against GTK, their settings, their fonts), so each
also starts with a small file of the same lines, and the open is the difference:

  open = start with the 50 MB file - start with the small file

Rounds are interleaved (ours and SciTE, large and small, in turn; the order alternates) and the
report gives medians, the ratio of the opens (the figure) and of the whole starts.

SciTE runs with its own settings except for what would make it do less than the window does:
styling stays on for the large file (file.size.no.styles), the line-number margin is shown and
the PowerBASIC lexer is chosen for .bas. Its encoding stays its default (code page 0: the bytes
go to the editor as they are); the window converts Windows-1252 to UTF-8 on the way in.

Usage: bench/app/open_bench.py ZORVANE_BINARY FILES_DIR [--rounds 7] [--mb 50]
"""
import argparse
import glob
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

SHOWN_IDLE_MS = 100
SETTLED_IDLE_MS = 300
IDLE_CPU_MS = 2.0
SAMPLE_S = 0.002
TITLE_EVERY_S = 0.015
TIMEOUT_S = 60.0
ENDS = {
    "shown": f"the window shows the file's name and its event loop is idle for {SHOWN_IDLE_MS} ms",
    "settled": f"all its threads are idle for {SETTLED_IDLE_MS} ms (the outline and folds done)",
}
WIDTH, HEIGHT = 1000, 700

# Every line holds bytes of 0x80-0x9F (quotation marks, euro, dashes) and of 0xA0-0xFF, as in
# bench/app/DocumentBench.cpp.
ANSI_LINES = (b"SUB Work(BYVAL n AS LONG) ' \x93Gr\xf6\xdf\x65\x94\r\n"
              b"   LOCAL s AS STRING   ' \x80 \x85 \x96 caf\xe9\r\n"
              b"   FOR i = 1 TO n: s = s + \"\xab\x92\xbb\": NEXT\r\n"
              b"END SUB ' \xa9 \x99 \x81\xff\r\n\r\n")


def start_display(work):
    """An Xvfb of its own with openbox on it; returns (display, processes)."""
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp"], pass_fds=(write_fd,),
                            stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            sys.exit("Xvfb did not start")
        number += chunk
    os.close(read_fd)
    display = ":" + number.decode().strip()
    env = dict(os.environ, DISPLAY=display)
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    return display, [wm, xvfb]


class CpuMeter:
    """The processor time the process's first thread (its event loop) and all its threads have
    taken so far, in ms; a thread that ends keeps what it was last seen to take."""

    def __init__(self, pid):
        self.pid = pid
        self.seen = {}

    def read(self):
        for path in glob.glob(f"/proc/{self.pid}/task/*/schedstat"):
            try:
                with open(path) as f:
                    ns = int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                continue
            tid = path.split("/")[4]
            self.seen[tid] = max(ns, self.seen.get(tid, 0))
        return self.seen.get(str(self.pid), 0) / 1e6, sum(self.seen.values()) / 1e6


def shown_window(env, pid, name):
    """The process's mapped window whose title holds name, or None."""
    found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid),
                            "--name", name], env=env, stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL)
    windows = found.stdout.split()
    return windows[0].decode() if found.returncode == 0 and windows else None


def client_size(env, window):
    """The window's inside size (without the window manager's frame) as (width, height)."""
    shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=env,
                           stdout=subprocess.PIPE, check=True).stdout.decode()
    values = dict(line.split("=", 1) for line in shape.split())
    return int(values["WIDTH"]), int(values["HEIGHT"])


def timed_start(argv, env, name):
    """Seconds from the start of argv until its window shows name and its event loop is idle
    (shown), and until all its threads are (settled); and the window's inside size."""
    start = time.perf_counter()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    meter = CpuMeter(proc.pid)
    samples = []  # (seconds since start, cpu ms of the first thread, of all threads)
    shown = IdleFinder(samples, 1, SHOWN_IDLE_MS)
    settled = IdleFinder(samples, 2, SETTLED_IDLE_MS)
    ends = [None, None]
    shown_at = None
    window = None
    next_title = 0.0
    try:
        while True:
            now = time.perf_counter() - start
            if now > TIMEOUT_S:
                sys.exit(f"{argv[0]} did not show {name} within {TIMEOUT_S} s")
            if proc.poll() is not None:
                sys.exit(f"{argv[0]} ended with {proc.returncode}")
            samples.append((now, *meter.read()))
            if shown_at is None and now >= next_title:
                window = shown_window(env, proc.pid, name)
                if window:
                    shown_at = time.perf_counter() - start
                next_title = time.perf_counter() - start + TITLE_EVERY_S
            if shown_at is not None:
                for n, finder in enumerate((shown, settled)):
                    if ends[n] is None:
                        ends[n] = finder.find(shown_at)
                if None not in ends:
                    return ends[0], ends[1], client_size(env, window)
            time.sleep(SAMPLE_S)
    finally:
        proc.send_signal(signal.SIGKILL)
        proc.wait()


class IdleFinder:
    """The first sample from which series (an index into the samples) grows by less than
    IDLE_CPU_MS in the next idle_ms, with the window shown by the end of that stretch; None until
    one has been watched to its end. Each sample is looked at once as a start, so a run costs
    time linear in its samples."""

    def __init__(self, samples, series, idle_ms):
        self.samples = samples
        self.series = series
        self.idle = idle_ms / 1000
        self.i = 0
        self.j = 0

    def find(self, shown_at):
        s, k = self.samples, self.series
        while self.i < len(s):
            t = s[self.i][0]
            self.j = max(self.j, self.i)
            while self.j < len(s) and s[self.j][0] < t + self.idle:
                self.j += 1
            if self.j == len(s):
                return None  # the stretch from here is not over yet
            if s[self.j][k] - s[self.i][k] < IDLE_CPU_MS and s[self.j][0] >= shown_at:
                return t
            self.i += 1
        return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("zorvane")
    parser.add_argument("files")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--mb", type=int, default=50)
    parser.add_argument("--scite", default="scite")
    args = parser.parse_args()
    if not shutil.which(args.scite):
        sys.exit("SciTE is not installed (bash scripts/deps.sh --bench installs it)")

    with tempfile.TemporaryDirectory(prefix="zorvane-open-") as work:
        big = os.path.join(work, "big.bas")
        small = os.path.join(work, "small.bas")
        data = ANSI_LINES * ((args.mb << 20) // len(ANSI_LINES) + 1)
        with open(big, "wb") as f:
            f.write(data[: args.mb << 20])
        with open(small, "wb") as f:
            f.write(ANSI_LINES * 4)

        # A program folder like the shipped one, with a settings file per document.
        program = os.path.join(work, "program")
        os.makedirs(os.path.join(program, "files"))
        for name in ("keywords.txt", "sample.bas"):
            shutil.copy(os.path.join(args.files, name), os.path.join(program, "files", name))
        binary = os.path.join(program, "zorvane")
        shutil.copy(args.zorvane, binary)
        ini = os.path.join(program, "zorvane.ini")

        scite_home = os.path.join(work, "scite")
        os.makedirs(scite_home)
        display, helpers = start_display(work)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=work,
                   SciTE_HOME=scite_home)
        env.pop("WAYLAND_DISPLAY", None)

        # The window keeps its outer size, frame included; it grows by the frame it was found
        # to have, so that both programs get the same inside size.
        outer = [WIDTH, HEIGHT]

        def ours(path):
            with open(ini, "w") as f:
                f.write(f"[All]\nFileName={path}\nLeft=0\nTop=0\n"
                        f"Width={outer[0]}\nHeight={outer[1]}\n")
            shown, settled, inside = timed_start([binary], env, os.path.basename(path))
            outer[0] += WIDTH - inside[0]
            outer[1] += HEIGHT - inside[1]
            return shown, settled, inside

        def scite(path):
            argv = [args.scite, "-position.left=0", "-position.top=0",
                    f"-position.width={WIDTH}", f"-position.height={HEIGHT}",
                    "-file.size.no.styles=1000000000", "-line.margin.visible=1",
                    "-lexer.*.bas=powerbasic", "-save.session=0", "-save.recent=0", path]
            return timed_start(argv, env, os.path.basename(path))

        runs = {(end, who, size): [] for end in ENDS for who in ("ours", "scite")
                for size in ("big", "small")}
        sizes = {}
        try:
            for r in range(args.rounds + 1):  # the first round warms the caches and is dropped
                order = [("ours", ours), ("scite", scite)]
                if r % 2:
                    order.reverse()
                for size, path in (("big", big), ("small", small)):
                    for who, run in order:
                        shown, settled, sizes[who] = run(path)
                        if r > 0:
                            runs[("shown", who, size)].append(shown)
                            runs[("settled", who, size)].append(settled)
        finally:
            for p in helpers:
                p.terminate()
                p.wait()

    load = os.getloadavg()
    print(f"{args.mb} MB ANSI file, {args.rounds} interleaved rounds, medians in ms "
          f"(load {load[0]:.1f} {load[1]:.1f} {load[2]:.1f}); inside sizes: ours "
          f"{sizes['ours'][0]}x{sizes['ours'][1]}, SciTE {sizes['scite'][0]}x{sizes['scite'][1]}")
    for end, meaning in ENDS.items():
        print(f"\n{end}: {meaning}")
        print(f"{'':24}{'ours':>10}{'SciTE':>10}{'ratio':>8}")
        for label, size in (("start, 50 MB file", "big"), ("start, small file", "small")):
            o = statistics.median(runs[(end, "ours", size)]) * 1000
            t = statistics.median(runs[(end, "scite", size)]) * 1000
            print(f"{label:24}{o:10.0f}{t:10.0f}{o / t:8.2f}")
        opens = {who: [b - s for b, s in zip(runs[(end, who, "big")], runs[(end, who, "small")])]
                 for who in ("ours", "scite")}
        o, t = (statistics.median(opens[w]) * 1000 for w in ("ours", "scite"))
        print(f"{'open (difference)':24}{o:10.0f}{t:10.0f}{o / t:8.2f}")
        print("  open ratio per round: " +
              " ".join(f"{a / b:.2f}" for a, b in zip(opens["ours"], opens["scite"])))


if __name__ == "__main__":
    main()
