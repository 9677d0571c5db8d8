# SPDX-License-Identifier: MIT
"""Prints the table of a benchmark run from the results that run-bench collected.

    print_table.py RESULTS

Every figure is the median of its runs; every ratio is between two medians of the same run,
but start-up's: the median of the ratios of its pairs of launches, made back to back.
"""

import json
import statistics
import sys
from pathlib import Path

KIBIBYTES_PER_MEBIBYTE = 1024


def runs_by_label(path, column):
    """One numeric column of "LABEL VALUE..." lines, the runs of each label."""
    values = {}
    for line in path.read_text().splitlines():
        fields = line.split()
        values.setdefault(fields[0], []).append(float(fields[column]))
    return values


def medians_by_label(path, column):
    return {label: statistics.median(runs) for label, runs in runs_by_label(path, column).items()}


def median_paired_ratio(path, column, measured, reference):
    """The median ratio of the i-th run of one label to the i-th run of the other."""
    runs = runs_by_label(path, column)
    return statistics.median(m / r for m, r in zip(runs[measured], runs[reference], strict=True))


def codec_report(results):
    return json.loads((results / "codec.json").read_text())


def codec_medians(results):
    """Nanoseconds per iteration, wall clock, of each Google Benchmark."""
    return {
        run["run_name"]: run["real_time"]
        for run in codec_report(results)["benchmarks"]
        if run.get("aggregate_name") == "median" and run["time_unit"] == "ns"
    }


def runs_summary(results):
    launches = len(runs_by_label(results / "startup.txt", 1)["floor"])
    repetitions = codec_report(results)["benchmarks"][0]["repetitions"]
    peer_runs = len(runs_by_label(results / "python.txt", 1)["encode"])
    return (
        f"Medians of {launches} launches of each program, {repetitions} repetitions of each"
        f" Google Benchmark and {peer_runs} runs of each peer."
    )


def at_most(ratio, limit):
    return f"{ratio:.3f}× the floor", f"at most {limit:.2f}×", ratio <= limit


def faster(measured, reference, factor, peer):
    ratio = reference / measured
    return f"{ratio:.0f}× faster than {peer}", f"at least {factor}× faster", ratio >= factor


def rows(results):
    launches = results / "startup.txt"
    startup = medians_by_label(launches, 1)
    memory = medians_by_label(launches, 2)
    codec = codec_medians(results)
    cobol = medians_by_label(results / "cobol.txt", 1)
    python = medians_by_label(results / "python.txt", 1)

    yield (
        "Start-up, exec to first paint",
        f"{startup['program']:.1f} ms",
        f"floor {startup['floor']:.1f} ms",
        *at_most(median_paired_ratio(launches, 1, "program", "floor"), 1.05),
    )
    yield (
        "Peak resident memory",
        f"{memory['program'] / KIBIBYTES_PER_MEBIBYTE:.1f} MiB",
        f"floor {memory['floor'] / KIBIBYTES_PER_MEBIBYTE:.1f} MiB",
        *at_most(memory["program"] / memory["floor"], 1.10),
    )
    for operation, benchmark in (("Encode", "encodeDirectly"), ("Decode", "decodeDirectly")):
        measured = codec[benchmark]
        key = operation.lower()
        for peer, peer_medians, factor in (("COBOL", cobol, 100), ("Python", python, 30)):
            yield (
                f"{operation} the default record",
                f"{measured:.0f} ns",
                f"{peer} {peer_medians[key]:.0f} ns",
                *faster(measured, peer_medians[key], factor, peer),
            )
    round_trip = codec["roundTripThroughAutomation"] / 1000
    yield (
        "Round trip through the automation layer",
        f"{round_trip:.2f} µs",
        "",
        "",
        "under 10 µs",
        round_trip < 10,
    )


def main():
    header = ("Measure", "Measured", "Reference", "Ratio", "Goal", "Met")
    results = Path(sys.argv[1])
    table = [header] + [(*row[:5], "yes" if row[5] else "NO") for row in rows(results)]
    widths = [max(len(row[column]) for row in table) for column in range(len(header))]

    def line(cells):
        return "| " + " | ".join(cell.ljust(width) for cell, width in zip(cells, widths)) + " |"

    print(line(header))
    print("|" + "|".join("-" * (width + 2) for width in widths) + "|")
    for row in table[1:]:
        print(line(row))
    print()
    print(runs_summary(results))


if __name__ == "__main__":
    main()
