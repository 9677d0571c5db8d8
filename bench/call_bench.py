# SPDX-License-Identifier: MIT
"""The benchmark of commarea call: calls a second of the sample program through
`commarea call`, each call in a process of its own, against a GnuCOBOL driver program that
makes the same calls with CALL in one process; prints one table.

    call_bench.py RESULTS COMMAREA DRIVER SAMPLE_MODULE SAMPLE_COPYBOOK

Both run on the same Sample records, in code page 037, and must give the same bytes back.
"""

import os
import statistics
import struct
import subprocess
import sys
import time
from pathlib import Path

from markdown_table import print_markdown_table

CALLS = 500
DRIVER_CALLS = 200_000
RUNS = 3


def sample_records(count):
    records = bytearray()
    for i in range(count):
        name = f"employee {i} of the bench".encode("cp037").ljust(30, b"\x40")
        records += name + bytes.fromhex("019960101F") + struct.pack(">h", i % 9999)
    return bytes(records)


def timed(command, env=None, stdin=None, stdout=None):
    start = time.perf_counter()
    subprocess.run(command, check=True, env=env, stdin=stdin, stdout=stdout)
    return time.perf_counter() - start


def main():
    results, commarea, driver, module, copybook = (Path(sys.argv[1]), *sys.argv[2:6])
    results.mkdir(parents=True, exist_ok=True)
    calls_in, calls_out = results / "calls.bin", results / "calls.out"
    driver_in, driver_out = results / "driver.bin", results / "driver.out"
    calls_in.write_bytes(sample_records(CALLS))
    driver_in.write_bytes(sample_records(DRIVER_CALLS))

    call = [commarea, "call", "--raw", "--codepage", "037", "--module", module, "sampupd",
            copybook, str(calls_in)]
    env = dict(os.environ, COB_LIBRARY_PATH=str(Path(module).parent))
    tool, peer = [], []
    for _ in range(RUNS):
        with open(calls_out, "wb") as out:
            tool.append(CALLS / timed(call, stdout=out))
        peer.append(DRIVER_CALLS / timed([driver, str(driver_in), str(driver_out)], env=env))
    if calls_out.read_bytes() != driver_out.read_bytes()[: len(calls_out.read_bytes())]:
        sys.exit("commarea call and the driver returned different bytes")

    rate, reference = statistics.median(tool), statistics.median(peer)
    header = ("Measure", "Calls/s", "Against")
    row = (
        "Sample program through commarea call",
        f"{rate:,.0f}",
        f"GnuCOBOL driver with CALL {reference:,.0f}/s: {reference / rate:,.0f}× as many",
    )
    print_markdown_table(header, [row])
    print()
    print(f"Medians of {RUNS} runs: {CALLS} calls through commarea call, each in a process of"
          f" its own, and {DRIVER_CALLS:,} by the driver in one.")


if __name__ == "__main__":
    main()
