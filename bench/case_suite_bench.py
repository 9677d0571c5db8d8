# SPDX-License-Identifier: MIT
"""The benchmark of commarea test: a suite of 1,000 cases of the sample program run with
--jobs on every core, against the same suite run one case at a time; prints one table.

    case_suite_bench.py RESULTS COMMAREA SAMPLE_MODULE SAMPLE_COPYBOOK

Every case must pass in both runs.
"""

import json
import os
import statistics
import subprocess
import sys
import time
from pathlib import Path

from markdown_table import print_markdown_table

CASES = 1000
RUNS = 3


def suite(path):
    with open(path, "w", encoding="utf-8") as out:
        for i in range(CASES):
            years = i % 9000
            case = {
                "name": f"case {i}",
                "given": {"SAMPLE-NAME": f"employee {i}", "SAMPLE-YEARS-SERVICE": years},
                "expect": {"SAMPLE-NAME": f"EMPLOYEE {i}", "SAMPLE-YEARS-SERVICE": years + 1},
                "return-code": 0,
            }
            out.write(json.dumps(case) + "\n")


def timed(command):
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.PIPE, check=False)
    elapsed = time.perf_counter() - start
    last = done.stdout.decode().splitlines()[-1] if done.stdout else ""
    if done.returncode != 0 or last != f"{CASES} passed, 0 failed":
        sys.exit(f"commarea test did not pass every case: {last}")
    return CASES / elapsed


def main():
    results, commarea, module, copybook = (Path(sys.argv[1]), *sys.argv[2:5])
    results.mkdir(parents=True, exist_ok=True)
    cases = results / "cases.jsonl"
    suite(cases)
    command = [commarea, "test", "--codepage", "037", "--module", module, "sampupd", copybook,
               str(cases)]
    cores = os.cpu_count() or 1
    parallel, serial = [], []
    for _ in range(RUNS):
        parallel.append(timed(command + [f"--jobs={cores}"]))
        serial.append(timed(command + ["--jobs=1"]))

    rate, reference = statistics.median(parallel), statistics.median(serial)
    header = ("Measure", "Cases/s", "Against")
    row = (
        f"{CASES:,} cases through commarea test --jobs {cores}",
        f"{rate:,.0f}",
        f"one at a time {reference:,.0f}/s: {rate / reference:,.1f}× as fast",
    )
    print_markdown_table(header, [row])
    print()
    print(f"Medians of {RUNS} runs of the sample program, each case in a process of its own.")


if __name__ == "__main__":
    main()
