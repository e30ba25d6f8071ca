#!/usr/bin/env python3
"""zorvane-format against the bare pass, on a generated PowerBASIC file.

Each case runs several times; the report gives the median wall time, its ratio to the bare pass
it is compared with, the cost per MB (also without the start-up cost, measured on a one-line
file) and the largest peak resident memory against the file size.

  FILE > pipe     zorvane-format FILE | cat          against  bare_pass FILE | cat
  stdin pipe      cat FILE | zorvane-format | cat    against  bare_pass FILE | cat
  -i              zorvane-format -i COPY             against  bare_pass --atomic COPY
  --diff, --check zorvane-format --diff/--check FILE against  bare_pass FILE | cat

Usage: bench/cli/cli_bench.py TOOL BARE_PASS [--mb 40,400] [--runs 5] [--cases ...]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run(argv, stdin_file=None, stdout_pipe=True):
    """Runs argv (its standard input from a `cat` of stdin_file when given, its output into a
    `cat` when stdout_pipe); returns (seconds, peak RSS in bytes of argv's process)."""
    start = time.perf_counter()
    feeder = None
    if stdin_file:
        feeder = subprocess.Popen(["cat", stdin_file], stdout=subprocess.PIPE)
    proc = subprocess.Popen(argv, stdin=feeder.stdout if feeder else subprocess.DEVNULL,
                            stdout=subprocess.PIPE if stdout_pipe else subprocess.DEVNULL)
    if feeder:
        feeder.stdout.close()
    reader = None
    if stdout_pipe:
        reader = subprocess.Popen(["cat"], stdin=proc.stdout, stdout=subprocess.DEVNULL)
        proc.stdout.close()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if reader:
        reader.wait()
    if feeder:
        feeder.wait()
    seconds = time.perf_counter() - start
    if proc.returncode not in (0, 1):
        sys.exit(f"{' '.join(argv)} ended with {proc.returncode}")
    return seconds, usage.ru_maxrss * 1024


def bench_size(args, mb, work):
    source = os.path.join(work, f"src{mb}.bas")
    subprocess.run([os.path.join(HERE, "make_source.sh"), source, str(mb)], check=True)
    size = os.path.getsize(source)
    copy = os.path.join(work, f"copy{mb}.bas")

    def fresh_copy():
        subprocess.run(["cp", source, copy], check=True)
        subprocess.run(["sync", copy], check=True)

    tool, bare = args.tool, args.bare
    cases = {
        "bare FILE > pipe": ([bare, source], {}, None, None),
        "FILE > pipe": ([tool, source], {}, None, "bare FILE > pipe"),
        "stdin pipe": ([tool], {"stdin_file": source}, None, "bare FILE > pipe"),
        "bare --atomic": ([bare, "--atomic", copy], {"stdout_pipe": False}, fresh_copy, None),
        "-i": ([tool, "-i", copy], {"stdout_pipe": False}, fresh_copy, "bare --atomic"),
        "--diff": ([tool, "--diff", source], {}, None, "bare FILE > pipe"),
        "--check": ([tool, "--check", source], {}, None, "bare FILE > pipe"),
    }
    wanted = args.cases.split(",") if args.cases else list(cases)
    chosen = {n: c for n, c in cases.items() if n in wanted or n.startswith("bare")}
    # Rounds of one run of every case each, so that a change in the machine's load meets all.
    times = {name: [] for name in chosen}
    peaks = {name: 0 for name in chosen}
    for _ in range(args.runs):
        for name, (argv, kw, prepare, _) in chosen.items():
            if prepare:
                prepare()
            t, rss = run(argv, **kw)
            times[name].append(t)
            peaks[name] = max(peaks[name], rss)
    # The cost of starting at all (a one-line file), so that ms/MB can be told without it too.
    tiny = os.path.join(work, "tiny.bas")
    with open(tiny, "wb") as f:
        f.write(b"x = 1\r\n")
    start = statistics.median(run([tool, tiny])[0] for _ in range(args.runs))
    mb = size / 1048576
    print(f"\n{mb:.1f} MB, {args.runs} runs each, median wall time; start-up {1000 * start:.1f} ms")
    print(f"{'case':18} {'median s':>9} {'vs bare':>8} {'ms/MB':>7} {'net ms/MB':>9} "
          f"{'peak MB':>8} {'peak/size':>9}")
    for name, (_, _, _, against) in chosen.items():
        t = statistics.median(times[name])
        ratio = f"{t / statistics.median(times[against]):.2f}" if against else ""
        print(f"{name:18} {t:9.3f} {ratio:>8} {1000 * t / mb:7.2f} {1000 * (t - start) / mb:9.2f} "
              f"{peaks[name] / 1048576:8.1f} {peaks[name] / size:9.2f}", flush=True)
    for path in (source, copy):
        if os.path.exists(path):
            os.remove(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tool")
    parser.add_argument("bare")
    parser.add_argument("--mb", default="40", help="file sizes in MB, comma-separated")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cases", default="", help="comma-separated case names (default all)")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="zorvane-bench-") as work:
        for mb in args.mb.split(","):
            bench_size(args, int(mb), work)


if __name__ == "__main__":
    main()
