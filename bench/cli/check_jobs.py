#!/usr/bin/env python3
"""zorvane-format --check over a large tree at several -j, against -j 1.

The tree is COPIES copies of a folder of FILES PowerBASIC files made of the project's real
sources (the start-up sample and the golden inputs, whole and cut into parts, some formatted
already), in nested folders. Each -j runs several times; the report gives the median wall time,
its ratio to -j 1, and checks that the output and exit code are the same at every -j.

Usage: bench/cli/check_jobs.py TOOL [--files 799] [--copies 20] [--jobs 1,2,4,8,15] [--runs 5]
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
    parser.add_argument("tool")
    parser.add_argument("--files", type=int, default=799)
    parser.add_argument("--copies", type=int, default=20)
    parser.add_argument("--jobs", default="1,2,4,8,15")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    jobs = [int(j) for j in args.jobs.split(",")]
    with tempfile.TemporaryDirectory(prefix="zorvane-jobs-") as top:
        make_tree(top, args.files, args.copies)
        times = {j: [] for j in jobs}
        outputs = {}
        for _ in range(args.runs):
            for j in jobs:
                start = time.perf_counter()
                run = subprocess.run([args.tool, "--check", "-j", str(j), top],
                                     capture_output=True)
                times[j].append(time.perf_counter() - start)
                outputs.setdefault(j, (run.returncode, run.stdout, run.stderr))
                if outputs[j] != (run.returncode, run.stdout, run.stderr):
                    sys.exit(f"-j {j}: the output differs between runs")
        print(f"--check over {args.files * args.copies} files, {os.cpu_count()} cores, "
              f"{args.runs} runs each, median wall time")
        base = statistics.median(times[jobs[0]])
        for j in jobs:
            t = statistics.median(times[j])
            same = "same output" if outputs[j] == outputs[jobs[0]] else "OUTPUT DIFFERS"
            print(f"-j {j:<3} {t:7.3f} s  {t / base:5.2f} of -j {jobs[0]}  {same}, exit {outputs[j][0]}")


if __name__ == "__main__":
    main()
