# SPDX-License-Identifier: MIT
"""Prints the record window's rows of the benchmark table from record_window_bench's lines.

    record_window_table.py RESULTS_FILE

Each line is "FRAMING OPEN_NS LAST_NS RECORDS FIND_NS FILTER_NS COMPARE_NS"; every figure is the median
of its runs.
"""

import statistics
import sys
from pathlib import Path

from markdown_table import print_markdown_table

NANOSECONDS_PER_MILLISECOND = 1_000_000
OPEN_GOAL_MS = 1000
LAST_GOAL_MS = 100
SCAN_GOAL_MS = 1000


def main():
    runs = {}
    for line in Path(sys.argv[1]).read_text().splitlines():
        framing, opened, last, records, found, filtered, compared = line.split()
        runs.setdefault(framing, []).append(
            (int(opened), int(last), int(records), int(found), int(filtered), int(compared)))
    header = ("Measure", "Measured", "Goal", "Met")
    table = [header]
    for framing, measured in runs.items():
        records = measured[0][2]
        opened = statistics.median(run[0] for run in measured) / NANOSECONDS_PER_MILLISECOND
        last = statistics.median(run[1] for run in measured) / NANOSECONDS_PER_MILLISECOND
        name = f"1 GiB of {framing} records ({records:,})"
        table.append((f"Open {name}, first screen", f"{opened:.0f} ms",
                      f"under {OPEN_GOAL_MS} ms", "yes" if opened < OPEN_GOAL_MS else "NO"))
        table.append((f"Jump to the last of {name}", f"{last:.1f} ms",
                      f"under {LAST_GOAL_MS} ms", "yes" if last < LAST_GOAL_MS else "NO"))
        for column, scan in ((3, "Find text in every field of"), (4, "Filter by two fields of"),
                             (5, "Compare record for record")):
            took = statistics.median(run[column] for run in measured) / NANOSECONDS_PER_MILLISECOND
            table.append((f"{scan} {name}", f"{took:.0f} ms", f"under {SCAN_GOAL_MS} ms",
                          "yes" if took < SCAN_GOAL_MS else "NO"))
    print_markdown_table(header, table[1:])
    runs_count = len(next(iter(runs.values())))
    print(f"\nMedians of {runs_count} runs each, the file in the page cache.")


if __name__ == "__main__":
    main()
