# SPDX-License-Identifier: MIT
"""The benchmark of a program that displays without end: through `commarea call
--timeout 1`, how long the call takes to end and the peak resident memory of the converter
and what it runs; through Mox.Program, as the window calls it, the peak resident memory of
the caller over a call of a few seconds. Prints one table.

    misbehaving_call_bench.py COMMAREA LOOP_BENCH MODULE COPYBOOK
"""

import os
import statistics
import subprocess
import sys
import time

from markdown_table import print_markdown_table

RUNS = 3
WINDOW_SECONDS = 3
GOAL_SECONDS = 3
GOAL_MIB = 64


def converter_run(commarea, module, copybook):
    command = [commarea, "call", "--timeout", "1", "--codepage", "ascii", "--module", module,
               "misbehave", copybook]
    start = time.perf_counter()
    process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    process.stdin.write(b'{"CALL-MODE":"Y","CALL-COUNTER":5}\n')
    process.stdin.close()
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 1:
        sys.exit(f"commarea call ended with status {status}, not 1 for a call timed out")
    return seconds, usage.ru_maxrss / 1024


def window_run(loop_bench, module):
    line = subprocess.run([loop_bench, module, str(WINDOW_SECONDS)], check=True,
                          capture_output=True, text=True).stdout.strip()
    outcome, kib, lines = line.split("\t")
    if "did not end in time" not in outcome:
        sys.exit(f"the call through Mox.Program ended otherwise: {outcome}")
    return int(kib) / 1024, int(lines)


def main():
    commarea, loop_bench, module, copybook = sys.argv[1:5]
    converter = [converter_run(commarea, module, copybook) for _ in range(RUNS)]
    window = [window_run(loop_bench, module) for _ in range(RUNS)]
    seconds = statistics.median(run[0] for run in converter)
    converter_mib = max(run[1] for run in converter)
    window_mib = max(run[0] for run in window)
    lines = max(run[1] for run in window)
    rows = [
        ("DISPLAY loop, commarea call --timeout 1: time to end", f"{seconds:.2f} s",
         f"within {GOAL_SECONDS} s"),
        ("DISPLAY loop, commarea call --timeout 1: peak resident memory",
         f"{converter_mib:.1f} MiB", f"under {GOAL_MIB} MiB"),
        (f"DISPLAY loop, Mox.Program for {WINDOW_SECONDS} s: peak resident memory",
         f"{window_mib:.1f} MiB ({lines:,} lines kept)", f"under {GOAL_MIB} MiB"),
    ]
    header = ("Measure", "Value", "Goal")
    print_markdown_table(header, rows)
    print()
    print(f"Median time and greatest memory of {RUNS} runs each; the converter's memory is"
          " its own and that of the helper and the program it ran.")
    if seconds > GOAL_SECONDS or max(converter_mib, window_mib) > GOAL_MIB:
        sys.exit("a goal was missed")


if __name__ == "__main__":
    main()
