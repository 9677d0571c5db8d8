# SPDX-License-Identifier: MIT
"""Prints the table of a benchmark run from the results that run-bench collected.

    print_table.py RESULTS

Every figure is the median of its runs. Start-up's ratio is the median of the ratios of its
pairs of launches, made back to back; each codec ratio is the median of the ratios of its
rounds, in each of which the codec and its peers ran one after the other.
"""

import json
import statistics
import sys
from pathlib import Path

from markdown_table import print_markdown_table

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


def codec_rounds(results):
    """The Google Benchmark report of each round, in the order of the rounds."""
    paths = sorted(results.glob("codec-*.json"), key=lambda path: int(path.stem.split("-")[1]))
    return [json.loads(path.read_text()) for path in paths]


def codec_medians(report):
    """Nanoseconds per iteration, wall clock, of each Google Benchmark of one round."""
    return {
        run["run_name"]: run["real_time"]
        for run in report["benchmarks"]
        if run.get("aggregate_name") == "median" and run["time_unit"] == "ns"
    }


def peer_medians(path):
    """The median of each operation of a peer, by round, from "ROUND OPERATION NS" lines."""
    runs = {}
    for line in path.read_text().splitlines():
        round_number, operation, nanoseconds = line.split()
        runs.setdefault(int(round_number), {}).setdefault(operation, []).append(float(nanoseconds))
    return {
        round_number: {operation: statistics.median(values) for operation, values in ops.items()}
        for round_number, ops in runs.items()
    }


def runs_summary(results):
    launches = len(runs_by_label(results / "startup.txt", 1)["floor"])
    rounds = codec_rounds(results)
    repetitions = rounds[0]["benchmarks"][0]["repetitions"]
    peer_runs = len((results / "python.txt").read_text().splitlines()) // (2 * len(rounds))
    return (
        f"Medians of {launches} launches of each program, and of {len(rounds)} rounds of"
        f" {repetitions} repetitions of each Google Benchmark beside {peer_runs} runs of each"
        " peer; each codec ratio is the median of its rounds' ratios."
    )


def at_most(ratio, limit):
    return f"{ratio:.3f}× the floor", f"at most {limit:.2f}×", ratio <= limit


def faster(measured, reference, ratio, factor, peer):
    return (
        f"{measured:.0f} ns",
        f"{peer} {reference:.0f} ns",
        f"{ratio:.0f}× faster than {peer}",
        f"at least {factor}× faster",
        ratio >= factor,
    )


def rows(results):
    launches = results / "startup.txt"
    startup = medians_by_label(launches, 1)
    memory = medians_by_label(launches, 2)
    codec = [codec_medians(report) for report in codec_rounds(results)]
    peers = (
        ("COBOL", peer_medians(results / "cobol.txt"), 100),
        ("Python", peer_medians(results / "python.txt"), 30),
    )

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
        key = operation.lower()
        measured = [round_medians[benchmark] for round_medians in codec]
        for peer, by_round, factor in peers:
            reference = [by_round[number + 1][key] for number in range(len(codec))]
            ratio = statistics.median(r / m for r, m in zip(reference, measured, strict=True))
            yield (
                f"{operation} the default record",
                *faster(statistics.median(measured), statistics.median(reference), ratio,
                        factor, peer),
            )
    round_trips = [round_medians["roundTripThroughAutomation"] for round_medians in codec]
    round_trip = statistics.median(round_trips) / 1000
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
    print_markdown_table(header, table[1:])
    print()
    print(runs_summary(results))


if __name__ == "__main__":
    main()
