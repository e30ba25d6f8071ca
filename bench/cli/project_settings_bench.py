#!/usr/bin/env python3
"""A large .zorvane.ini against a small one, on the same inputs.

100 small source files below one folder, formatted with --check -j 1, once under a .zorvane.ini
of a few bytes (the yardstick) and once under one of 10 MB (the same keys, then a long section
the formatter does not read). The project file is read and parsed once per run, so the large
file costs one read and parse, not one per input: the report gives both median times, their
ratio, and the extra time of the large file with 100 inputs against its extra time with one
input (the cost of one read and parse), which is about 1 when it is read once per run and
about 100 when it is read once per input.

Usage: bench/cli/project_settings_bench.py TOOL [--files 100] [--mb 10] [--runs 5]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE = "SUB a\nx = 1\nEND SUB\n"
KEYS = "[All]\nIndentSize=2\nStdComment=1\n"


def make_tree(root, files, ini):
    src = os.path.join(root, "src")
    os.makedirs(src)
    for i in range(files):
        with open(os.path.join(src, f"f{i:03}.bas"), "w") as f:
            f.write(SOURCE)
    with open(os.path.join(root, ".zorvane.ini"), "w") as f:
        f.write(ini)
    return src


def median_seconds(argv, runs):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        status = subprocess.run(argv, stdout=subprocess.DEVNULL).returncode
        times.append(time.perf_counter() - start)
        if status not in (0, 1):
            sys.exit(f"{' '.join(argv)} ended with {status}")
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tool")
    parser.add_argument("--files", type=int, default=100)
    parser.add_argument("--mb", type=float, default=10)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()

    line = "Entry{:08}=a value the formatter does not read\n"
    count = int(args.mb * 1e6) // len(line.format(0))
    large = KEYS + "[Project]\n" + "".join(line.format(i) for i in range(count))
    with tempfile.TemporaryDirectory() as work:
        small_src = make_tree(os.path.join(work, "small"), args.files, KEYS)
        large_src = make_tree(os.path.join(work, "large"), args.files, large)
        one_small = make_tree(os.path.join(work, "small1"), 1, KEYS)
        one_large = make_tree(os.path.join(work, "large1"), 1, large)
        command = [args.tool, "--check", "-j", "1"]
        small = median_seconds(command + [small_src], args.runs)
        big = median_seconds(command + [large_src], args.runs)
        once = median_seconds(command + [one_large], args.runs) - median_seconds(
            command + [one_small], args.runs)
    mb = len(large) / 1e6
    print(f"{args.files} files, --check -j 1, median of {args.runs}")
    print(f"  .zorvane.ini of {len(KEYS)} bytes   {small:8.3f} s")
    print(f"  .zorvane.ini of {mb:.1f} MB      {big:8.3f} s")
    print(f"  ratio {big / small:.2f}")
    print(f"  one read and parse of the large file {once:.3f} s; the {args.files} files pay "
          f"{(big - small) / once:.2f} times that")


if __name__ == "__main__":
    main()
