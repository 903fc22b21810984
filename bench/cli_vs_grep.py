"""bankolt-check against grep -F -f on the same numbers, side by side in one run.

grep gets the list lines as fixed patterns, normalised as the check compares them (trailing
TAB and blanks dropped, Latin look-alikes folded), and finds the lines holding one of them;
bankolt-check checks every number against the built-in list. Both read the same file and write
to a file of their own. Not to /dev/null: GNU grep notices that output and stops at the first
match, as with -q, so it would be timed on a few lines only. The runs alternate so that a load
from elsewhere falls on all alike. The ratio is of the medians; the spread is min-max over the
runs.

Usage: cli_vs_grep.py --binary build-bench/bankolt-check --list assets/1000.bas [--count N] [--runs N]
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "cli"))
import sample  # noqa: E402


WRITE_NUMBERS = f"""
import sys
sys.path.insert(0, {os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "cli")!r})
import sample
list_path, count, path, small_path = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
with open(list_path, "rb") as f:
    numbers = sample.numbers(1000, count, sample.list_patterns(f.read()))
with open(path, "w", encoding="utf-8") as f:
    f.write("\\n".join(numbers) + "\\n")
with open(small_path, "w", encoding="utf-8") as f:
    f.write("\\n".join(numbers[: count // 10]) + "\\n")
"""


def timed(command, output, env=None):
    """Wall time, processor time (user and system) and peak memory (KiB) of one run writing
    its standard output to the file `output`."""
    # posix_spawn, not fork: a forked copy of this big process would count in the child's peak.
    start = time.perf_counter()
    pid = os.posix_spawn(shutil.which(command[0]), command, env or os.environ,
                         file_actions=[(os.POSIX_SPAWN_OPEN, 1, output, os.O_WRONLY | os.O_CREAT | os.O_TRUNC,
                                        0o600)])
    _, status, usage = os.wait4(pid, 0)
    elapsed = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        sys.exit(f"{command[0]} failed with status {os.waitstatus_to_exitcode(status)}")
    return elapsed, usage.ru_utime + usage.ru_stime, usage.ru_maxrss


def describe(name, values):
    return (f"  {name:<32} median {statistics.median(values) * 1000:8.1f} ms   "
            f"min {min(values) * 1000:8.1f}   max {max(values) * 1000:8.1f}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--list", required=True)
    parser.add_argument("--count", type=int, default=1_000_000)
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()

    with open(args.list, "rb") as f:
        patterns = sample.list_patterns(f.read())
    with tempfile.TemporaryDirectory(prefix="bankolt-bench-") as scratch:
        numbers_path = os.path.join(scratch, "numbers")
        patterns_path = os.path.join(scratch, "patterns")
        small_path = os.path.join(scratch, "numbers-tenth")
        # Written by a child process: this one stays small, since a spawned child starts out
        # sharing its memory and would report that as its own peak.
        subprocess.run([sys.executable, "-c", WRITE_NUMBERS, args.list, str(args.count), numbers_path,
                        small_path], check=True)
        with open(patterns_path, "w", encoding="utf-8") as f:
            f.write("\n".join(patterns) + "\n")

        grep = ["grep", "-F", "-f", patterns_path, numbers_path]
        grep_env = {**os.environ, "LC_ALL": "C"}  # byte matching: grep's fastest
        check = [args.binary, "-f", numbers_path]
        quiet = [args.binary, "-q", "-f", numbers_path]

        # The same answer first: the counterfeit numbers are the lines grep finds.
        found = subprocess.run(grep, capture_output=True, env=grep_env).stdout
        ours = subprocess.run(quiet, capture_output=True).stdout
        if found != ours:
            sys.exit("bankolt-check and grep disagree on which numbers are listed")

        output = os.path.join(scratch, "output")
        runs = {"grep": [], "check": [], "quiet": []}
        for _ in range(args.runs):
            runs["grep"].append(timed(grep, output, grep_env))
            runs["check"].append(timed(check, output))
            runs["quiet"].append(timed(quiet, output))

        counterfeit = found.count(b"\n")
        print(f"{args.count} numbers, {len(patterns)} list lines, {counterfeit} counterfeit, "
              f"{args.runs} runs each")
        names = {"grep": "grep -F -f (LC_ALL=C)", "check": "bankolt-check (every answer)",
                 "quiet": "bankolt-check -q (counterfeits)"}
        for measure, index in (("wall time", 0), ("processor time (user + system)", 1)):
            print(measure)
            for key, name in names.items():
                print(describe(name, [run[index] for run in runs[key]]))
            base = [run[index] for run in runs["grep"]]
            for key in ("check", "quiet"):
                ours = [run[index] for run in runs[key]]
                ratio = statistics.median(ours) / statistics.median(base)
                print(f"  ratio to grep, {names[key]:<32} {ratio:6.2f}  "
                      f"(spread {min(ours) / max(base):.2f}-{max(ours) / min(base):.2f})")
        small = timed([args.binary, "-f", small_path], output)[2]
        # The peak includes this interpreter's pages the child shares until its exec.
        print(f"peak memory of bankolt-check: {small} KiB for {args.count // 10} numbers, "
              f"{max(run[2] for run in runs['check'])} KiB for {args.count}")


if __name__ == "__main__":
    main()
