#!/usr/bin/env python3
"""zorvane-format --check over a large tree at several -j, against -j 1 and against the machine.

The tree is COPIES copies of a folder of FILES PowerBASIC files made of the project's real
sources (the start-up sample and the golden inputs, whole and cut into parts, some formatted
already), in nested folders. Each -j runs several times, in rounds with the default job count
(no -j) and with the yardstick of each -j: the copies shared out among J separate processes
at -j 1 run at once, which is as fast as J jobs can be on this machine as it is loaded now
(nothing shared between them). The report gives the median wall time, its ratio to -j 1 and to
its yardstick, and checks that the output and exit code are the same at every -j. Given several
TOOLs (builds to compare, say the one before a change and the one after), each takes its turn in
every round, and each is reported against its own -j 1 and processes.

Usage: bench/cli/check_jobs.py TOOL [TOOL...] [--files 799] [--copies 20] [--jobs 1,2,4,8,15]
       [--runs 5]
"""
import argparse
import glob
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def sources():
    paths = [os.path.join(ROOT, "files", "sample.bas")]
    paths += sorted(glob.glob(os.path.join(ROOT, "tests", "format", "golden", "*")))
    texts = []
    for path in paths:
        with open(path, "rb") as f:
            texts.append(f.read())
    return texts


def make_tree(top, files, copies):
    texts = sources()
    pieces = []
    for text in texts:
        lines = text.splitlines(keepends=True)
        pieces.append(text)
        for part in range(1, 4):
            pieces.append(b"".join(lines[: len(lines) * part // 4]))
        pieces.append(text * 8)
    for copy in range(copies):
        for i in range(files):
            folder = os.path.join(top, f"copy{copy:02}", f"dir{i % 17:02}", f"sub{i % 5}")
            os.makedirs(folder, exist_ok=True)
            with open(os.path.join(folder, f"file{i:04}.bas"), "wb") as f:
                f.write(pieces[i % len(pieces)])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tools", nargs="+")
    parser.add_argument("--files", type=int, default=799)
    parser.add_argument("--copies", type=int, default=20)
    parser.add_argument("--jobs", default="1,2,4,8,15")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    jobs = [int(j) for j in args.jobs.split(",")]
    with tempfile.TemporaryDirectory(prefix="zorvane-jobs-") as top:
        make_tree(top, args.files, args.copies)
        copies = sorted(os.listdir(top))
        times = {(tool, j): [] for tool in args.tools for j in jobs + [0]}
        machine = {(tool, j): [] for tool in args.tools for j in jobs}
        outputs = {}
        for _ in range(args.runs):
            for tool in args.tools:
                for j in jobs:
                    start = time.perf_counter()
                    procs = [subprocess.Popen([tool, "--check", "-j", "1"] +
                                              [os.path.join(top, c) for c in copies[p::j]],
                                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                             for p in range(min(j, len(copies)))]
                    for proc in procs:
                        proc.wait()
                    machine[(tool, j)].append(time.perf_counter() - start)
                for j in jobs + [0]:
                    start = time.perf_counter()
                    given = ["-j", str(j)] if j else []
                    run = subprocess.run([tool, "--check"] + given + [top], capture_output=True)
                    times[(tool, j)].append(time.perf_counter() - start)
                    result = (run.returncode, run.stdout, run.stderr)
                    outputs.setdefault((tool, j), result)
                    if outputs[(tool, j)] != result:
                        sys.exit(f"{tool} -j {j}: the output differs between runs")
        print(f"--check over {args.files * args.copies} files, {os.cpu_count()} cores, "
              f"{args.runs} runs each, median wall time, load {os.getloadavg()[0]:.1f}")
        first = outputs[(args.tools[0], jobs[0])]
        for tool in args.tools:
            if len(args.tools) > 1:
                print(tool)
            base = statistics.median(times[(tool, jobs[0])])
            for j in jobs + [0]:
                t = statistics.median(times[(tool, j)])
                same = "same output" if outputs[(tool, j)] == first else "OUTPUT DIFFERS"
                name = f"-j {j:<3}" if j else "default"
                against = (f"{t / statistics.median(machine[(tool, j)]):5.2f} of {j} processes"
                           if (tool, j) in machine else " " * 17)
                print(f"{name} {t:7.3f} s  {t / base:5.2f} of -j {jobs[0]} ({base / t:5.2f}x)  "
                      f"{against}  {same}, exit {outputs[(tool, j)][0]}")


if __name__ == "__main__":
    main()
