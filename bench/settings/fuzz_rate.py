#!/usr/bin/env python3
"""Executions per second of two builds of a fuzz target, side by side on the same corpus.

Each round runs every target for SECONDS on its own fresh copy of the corpus, with the same
seed for all of them in that round and the dictionary scripts/fuzz.sh gives it, in turn, so
that the load of the machine falls on each alike. The report gives libFuzzer's own average
executions per second of each run, their medians, and each target's median against the first
one's.

Usage: bench/settings/fuzz_rate.py CORPUS TARGET [TARGET...] [--seconds 10] [--rounds 5]
       [--dict fuzz/ini.dict]
The targets are libFuzzer programs built as scripts/fuzz.sh builds them (build-fuzz/bin/fuzz_ini);
an older build to compare with comes from the same script run on a checkout of the older commit.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def rate(target, corpus, seconds, seed, dictionary, scratch):
    copy = os.path.join(scratch, "corpus")
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(corpus, copy)
    env = dict(os.environ, ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "detect_leaks=1"),
               UBSAN_OPTIONS=os.environ.get("UBSAN_OPTIONS", "print_stacktrace=1"))
    run = subprocess.run([target, copy, f"-dict={dictionary}", f"-max_total_time={seconds}",
                          f"-seed={seed}", "-timeout=10", "-print_final_stats=1",
                          f"-artifact_prefix={scratch}/"],
                         capture_output=True, text=True, env=env)
    found = re.search(r"stat::average_exec_per_sec:\s*(\d+)", run.stderr)
    if run.returncode != 0 or not found:
        sys.exit(f"{target} failed (exit {run.returncode}):\n{run.stderr[-2000:]}")
    return int(found.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("corpus")
    parser.add_argument("targets", nargs="+")
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--dict", default=os.path.join(ROOT, "fuzz", "ini.dict"))
    args = parser.parse_args()
    rates = {t: [] for t in args.targets}
    with tempfile.TemporaryDirectory(prefix="zorvane-fuzz-rate-") as scratch:
        for round_ in range(args.rounds):
            for target in args.targets:
                rates[target].append(rate(target, args.corpus, args.seconds, round_ + 1,
                                          args.dict, scratch))
    first = statistics.median(rates[args.targets[0]])
    print(f"{len(os.listdir(args.corpus))} inputs, {args.rounds} rounds of {args.seconds} s, "
          f"load {os.getloadavg()[0]:.1f}; executions per second:")
    for target in args.targets:
        median = statistics.median(rates[target])
        runs = " ".join(str(r) for r in rates[target])
        print(f"{target}: median {median:6.0f} ({median / first:4.2f}x the first)  runs {runs}")


if __name__ == "__main__":
    main()
