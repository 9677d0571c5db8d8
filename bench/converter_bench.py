# SPDX-License-Identifier: MIT
"""The converter's benchmark: decode at 1, 2, 4 and 8 threads and the default, to
/dev/null and to a file, encode at 1 and 8 threads, beside a GnuCOBOL peer, a Python peer
and a loop written by hand for the Sample alone, on generated files of at least 1 GiB, and
the peak memory of encode over lines of 64 MiB, and as many copies of that loop at once as
threads, and as many writers of one file at once, for what the machine itself gives to
parallel work; prints one table.

    converter_bench.py RESULTS COMMAREA DECODE_PEER ENCODE_PEER PYTHON SAMPLE_COPYBOOK
                       WIDE_COPYBOOK DECODE_LOOP FILE_WRITERS IN_MEMORY_LOOPS

The peers run on a slice of the Sample's file, as they would take many minutes over all
of it; every rate is records a second and megabytes (10^6 bytes) a second of input, the
median of its runs, with the slowest and fastest run beside it.
"""

import json
import os
import re
import statistics
import struct
import subprocess
import sys
import time
from pathlib import Path

GIBIBYTE = 1 << 30
SAMPLE_LENGTH = 37
DISTINCT_RECORDS = 100_000
PEER_SLICE_RECORDS = 500_000
ENCODE_RECORDS = 5_000_000
RUNS = 3
PEER_RUNS = 3
PEER_FACTOR = 50
LOOP_FACTOR = 0.5
SCALING_FACTOR = 0.7
MAX_SCALED_CORES = 8
IN_MEMORY_PAIRS = 21
IN_MEMORY_GOALS = {"decode": 0.5, "encode": 0.3}
RSS_LIMIT_MIB = 64
THREADS = (1, 2, 4, 8)
LONG_LINE_BYTES = 64 << 20
LONG_LINES = 4


def sample_block():
    """Distinct Sample records in code page 037: a name, a packed date, a halfword."""
    records = bytearray()
    for i in range(DISTINCT_RECORDS):
        name = f"EMPLOYEE {i} OF THE BENCH".encode("cp037").ljust(30, b"\x40")
        date = 19000000 + (i % 100) * 10000 + (1 + i % 12) * 100 + 1 + i % 28
        records += name + bytes.fromhex("0%08dF" % date) + struct.pack(">h", i % 19999 - 9999)
    return bytes(records)


def repeat_to_a_gibibyte(block, path):
    copies = -(-GIBIBYTE // len(block))
    with open(path, "wb") as out:
        for _ in range(copies):
            out.write(block)
    return copies


def layout_tree(commarea, copybook):
    """The record's items as nested lists: (name, occurs, children or None, item)."""
    items = json.loads(subprocess.run([commarea, "layout", "--json", copybook], check=True,
                                      capture_output=True).stdout)
    nodes = {}
    root = None
    for item in items:
        node = {"item": item, "children": []}
        nodes[item["path"]] = node
        parent = item["path"].rpartition(".")[0]
        if parent:
            nodes[parent]["children"].append(node)
        else:
            root = node
    return root


class Number(str):
    """A JSON number written as its text, exactly."""


def sample_value(item, i):
    """A value that the item's picture holds, different from record to record."""
    usage = item["usage"]
    if usage in ("COMP-1", "COMP-2"):
        return Number(f"{(i % 1000) / 8.0}")
    if item["digits"] is None or (item["picture"] and not re.fullmatch(r"[S9VP()0-9]+", item["picture"])):
        return f"T{i}"[: item["length"]]
    digits, scale = item["digits"], max(item["scale"], 0)
    value = i % (10 ** min(digits, 9))
    text = str(value).rjust(scale + 1, "0")
    if scale:
        text = text[:-scale] + "." + text[-scale:]
        text = text.rstrip("0").rstrip(".")
    if item["signed"] and i % 2 and text != "0":
        text = "-" + text
    return Number(text)


def to_json(value):
    if isinstance(value, Number):
        return str(value)
    if isinstance(value, dict):
        return "{" + ",".join(json.dumps(k) + ":" + to_json(v) for k, v in value.items()) + "}"
    if isinstance(value, list):
        return "[" + ",".join(to_json(v) for v in value) + "]"
    return json.dumps(value)


def value_of(node, i):
    item = node["item"]
    if not node["children"]:
        return sample_value(item, i)
    members = {}
    # Of the views of the same bytes, the last one is given: every view then decodes.
    redefined = {child["item"]["redefines"] for child in node["children"]}
    for child in node["children"]:
        child_item = child["item"]
        if child_item["name"] == "FILLER" or child_item["path"] in redefined:
            continue
        occurs = child_item["occurs"]
        if occurs:
            members[child_item["name"]] = [value_of(child, i + k) for k in range(occurs["max"])]
        else:
            members[child_item["name"]] = value_of(child, i)
    return members


def wide_block(commarea, copybook, results):
    root = layout_tree(commarea, copybook)
    lines = "".join(to_json(value_of(root, i)) + "\n" for i in range(10_000))
    encoded = subprocess.run([commarea, "encode", copybook], input=lines.encode(),
                             capture_output=True)
    if encoded.returncode != 0:
        sys.exit("the wide record's lines do not encode: " + encoded.stderr.decode())
    return encoded.stdout, root["item"]["length"]


def timed(command, stdout=subprocess.DEVNULL, allowed=(0,)):
    """Wall seconds and peak resident MiB of one run, as /usr/bin/time -v reports them."""
    started = time.perf_counter()
    run = subprocess.run(["/usr/bin/time", "-v"] + command, stdout=stdout,
                         stderr=subprocess.PIPE, text=True)
    seconds = time.perf_counter() - started
    if run.returncode not in allowed:
        sys.exit(f"{' '.join(command)} failed: {run.stderr}")
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr).group(1))
    return seconds, peak / 1024


def median_run(command, runs, allowed=(0,)):
    """The median seconds, the slowest and fastest, and the highest peak of the runs."""
    results = [timed(command, allowed=allowed) for _ in range(runs)]
    seconds = [r[0] for r in results]
    return statistics.median(seconds), (max(seconds), min(seconds)), max(r[1] for r in results)


def copies_at_once(command, copies, runs):
    """Like median_run, for that many copies of one command started together: what the
    machine gives to as many independent processes, the ceiling of any threads' scaling."""
    walls = []
    for _ in range(runs):
        started = time.perf_counter()
        processes = [subprocess.Popen(command, stdout=subprocess.DEVNULL) for _ in range(copies)]
        if any(process.wait() != 0 for process in processes):
            sys.exit(f"{' '.join(command)} failed")
        walls.append(time.perf_counter() - started)
    return statistics.median(walls), (max(walls), min(walls)), 0.0


def head(path, records, length, target):
    with open(path, "rb") as source, open(target, "wb") as out:
        out.write(source.read(records * length))


def long_lines_file(path, line):
    """Good lines between lines of 64 MiB, written a mebibyte at a time."""
    blank = b" " * (1 << 20)
    with open(path, "wb") as out:
        for _ in range(LONG_LINES):
            out.write(line)
            for _ in range(LONG_LINE_BYTES // len(blank)):
                out.write(blank)
            out.write(line)


def in_memory_rows(rate, rows, in_memory, tables, sample):
    """Decode and encode on one thread against loops written by hand, both over the Sample's
    records in memory, each pair of runs one after the other: the median of the pairs' ratios."""
    run = subprocess.run([in_memory, str(tables), sample, str(IN_MEMORY_PAIRS)], check=True,
                         capture_output=True, text=True)
    pairs = {"decode": [], "encode": []}
    for line in run.stdout.splitlines():
        what, *figures = line.split()
        if what == "records":
            records, record_bytes, line_bytes = (int(f) for f in figures)
        else:
            pairs[what].append(tuple(float(f) for f in figures))
    for what, label, size in (("decode", "Decode Sample in memory, 1 thread", record_bytes),
                              ("encode", "Encode Sample in memory, 1 thread", line_bytes)):
        own = [pair[1] for pair in pairs[what]]
        ratio = statistics.median(hand / ours for hand, ours in pairs[what])
        rate(label, records, size, (statistics.median(own), (max(own), min(own)), None))
        rows[-1]["goal"] = (f"{ratio:.2f}× the loop in memory", f"≥ {IN_MEMORY_GOALS[what]:g}×",
                            "yes" if ratio >= IN_MEMORY_GOALS[what] else "no")


def main():
    (results, commarea, decode_peer, encode_peer, python, sample, wide, loop, writers,
     in_memory) = sys.argv[1:]
    results = Path(results)
    results.mkdir(parents=True, exist_ok=True)
    cores = os.cpu_count()
    scaled = min(cores, MAX_SCALED_CORES)

    identity = bytes(range(256))
    tables = results / "tables"
    tables.write_bytes(identity + identity.decode("cp037").encode("latin-1"))

    print("Converter: generating the files")
    sample_file = results / "sample.bin"
    sample_records = repeat_to_a_gibibyte(sample_block(), sample_file) * DISTINCT_RECORDS
    block, wide_length = wide_block(commarea, wide, results)
    wide_file = results / "wide.bin"
    wide_records = repeat_to_a_gibibyte(block, wide_file) * (len(block) // wide_length)
    peer_slice = results / "slice.bin"
    head(sample_file, PEER_SLICE_RECORDS, SAMPLE_LENGTH, peer_slice)
    slice_lines = results / "slice.jsonl"
    subprocess.run([commarea, "decode", "-o", slice_lines, sample, peer_slice], check=True)
    encode_input = results / "encode.jsonl"
    head(sample_file, ENCODE_RECORDS, SAMPLE_LENGTH, results / "encode.bin")
    subprocess.run([commarea, "decode", "-o", encode_input, sample, results / "encode.bin"],
                   check=True)
    long_file = results / "long.jsonl"
    long_lines_file(long_file, slice_lines.read_bytes().split(b"\n", 1)[0] + b"\n")
    # A file in memory where there is one, so that writing it costs the copy into the page
    # cache and not this machine's disk.
    memory = Path("/dev/shm")
    output_file = (memory if memory.is_dir() else results) / "commarea-bench-output"
    file_target = "a file in tmpfs" if memory.is_dir() else "a file"

    rows = []

    def rate(label, records, input_bytes, measured, goal=None):
        seconds, (slowest, fastest), peak = measured
        rows.append({"label": label, "records": records / seconds,
                     "spread": (records / slowest, records / fastest),
                     "mb": input_bytes / seconds / 1e6, "peak": peak, "goal": goal})
        return records / seconds

    def against(ratio, what, goal):
        """The Against, Goal and Met cells of a ratio and the least it should be."""
        return (f"{ratio:.2f}× {what}", f"≥ {goal:g}×", "yes" if ratio >= goal else "no")

    print(f"Converter: decode and encode, {RUNS} runs each; peers {PEER_RUNS} runs of "
          f"{PEER_SLICE_RECORDS} records")
    slice_bytes = peer_slice.stat().st_size
    loop_command = [loop, str(tables), str(sample_file), "/dev/null"]
    loop_rate = rate("Decode Sample, the hand-written loop", sample_records,
                     sample_file.stat().st_size, median_run(loop_command, RUNS))
    for copies in sorted({scaled, cores}):
        rate(f"Decode Sample, {copies} copies of the loop at once", copies * sample_records,
             copies * sample_file.stat().st_size, copies_at_once(loop_command, copies, RUNS))
        rows[-1]["peak"] = None
        rows[-1]["goal"] = (f"{rows[-1]['records'] / loop_rate:.2f}× one copy",
                            "the machine's own", "")
    in_memory_rows(rate, rows, in_memory, tables, sample)
    # The Sample's lines written into one file by one writer and by many: the most records a
    # second that decode to a file could reach, however many threads convert.
    sample_lines_bytes = sample_records * slice_lines.stat().st_size // PEER_SLICE_RECORDS
    one_writer = None
    for count in (1, scaled):
        label = (f"Write the Sample's lines into {file_target}, "
                 + (f"{count} writers at once" if count > 1 else "1 writer"))
        measured = median_run([writers, str(output_file), str(count), str(sample_lines_bytes)],
                              RUNS)
        every = rate(label, sample_records, sample_file.stat().st_size, measured)
        rows[-1]["peak"] = None
        if count == 1:
            one_writer = every
        else:
            rows[-1]["goal"] = (f"{every / one_writer:.2f}× one writer", "the machine's own", "")
    try:
        for name, path, records in (("Sample", sample_file, sample_records),
                                    ("wide record", wide_file, wide_records)):
            copybook = sample if name == "Sample" else wide
            size = path.stat().st_size
            for target, output in (("/dev/null", []), (file_target, ["-o", str(output_file)])):
                one = None
                for threads in THREADS + (None,):
                    if output and threads not in (1, 8, None):
                        continue
                    option = ["--threads", str(threads)] if threads else []
                    command = [commarea, "decode"] + option + output + [copybook, str(path)]
                    measured = median_run(command, RUNS)
                    label = (f"Decode {name} to {target}, "
                             + (f"{threads} thread{'s' if threads > 1 else ''}" if threads
                                else f"the default ({cores} threads)"))
                    if threads == 1:
                        one = rate(label, records, size, measured)
                        if name == "Sample" and target == "/dev/null":
                            rows[-1]["goal"] = against(one / loop_rate, "the loop", LOOP_FACTOR)
                        continue
                    every = rate(label, records, size, measured)
                    goal = SCALING_FACTOR * min(threads or cores, MAX_SCALED_CORES)
                    rows[-1]["goal"] = against(every / one, "one thread", goal)
    finally:
        # A file in tmpfs holds memory until it is removed.
        output_file.unlink(missing_ok=True)

    seconds = median_run([decode_peer, str(tables), str(peer_slice), "/dev/null"], PEER_RUNS)
    cobol_decode = rate("Decode Sample, GnuCOBOL peer", PEER_SLICE_RECORDS, slice_bytes, seconds)
    seconds = median_run([python, str(Path(__file__).with_name("converter_peer.py")), "decode",
                          str(peer_slice), "/dev/null"], PEER_RUNS)
    python_decode = rate("Decode Sample, Python peer", PEER_SLICE_RECORDS, slice_bytes, seconds)
    sample_one = next(r for r in rows if r["label"] == "Decode Sample to /dev/null, 1 thread")
    sample_one["peers"] = [(sample_one["records"] / cobol_decode, "GnuCOBOL"),
                           (sample_one["records"] / python_decode, "Python")]

    encode_bytes = encode_input.stat().st_size
    encode_one = rate("Encode Sample, 1 thread", ENCODE_RECORDS, encode_bytes,
                      median_run([commarea, "encode", "--threads", "1", sample, str(encode_input)],
                                 RUNS))
    encode_row = rows[-1]
    encode_many = rate("Encode Sample, 8 threads", ENCODE_RECORDS, encode_bytes,
                       median_run([commarea, "encode", "--threads", "8", sample, str(encode_input)],
                                  RUNS))
    rows[-1]["goal"] = against(encode_many / encode_one, "one thread", SCALING_FACTOR * 8)
    slice_lines_bytes = slice_lines.stat().st_size
    seconds = median_run([encode_peer, str(tables), str(slice_lines), "/dev/null"], PEER_RUNS)
    cobol_encode = rate("Encode Sample, GnuCOBOL peer", PEER_SLICE_RECORDS, slice_lines_bytes,
                        seconds)
    seconds = median_run([python, str(Path(__file__).with_name("converter_peer.py")), "encode",
                          str(slice_lines), "/dev/null"], PEER_RUNS)
    python_encode = rate("Encode Sample, Python peer", PEER_SLICE_RECORDS, slice_lines_bytes,
                         seconds)
    encode_row["peers"] = [(encode_one / cobol_encode, "GnuCOBOL"),
                           (encode_one / python_encode, "Python")]

    long_bytes = long_file.stat().st_size
    rate(f"Encode, {LONG_LINES} lines of 64 MiB among good ones", 2 * LONG_LINES, long_bytes,
         median_run([commarea, "encode", "--on-error", "skip", sample, str(long_file)], RUNS,
                    allowed=(1,)))
    rows[-1]["memory"] = True

    # The peers and the loop write the same lines as the converter.
    peer_lines = results / "peer.jsonl"
    same = {}
    for peer, command in (("GnuCOBOL", [decode_peer, str(tables), str(peer_slice)]),
                          ("Python", [python, str(Path(__file__).with_name("converter_peer.py")),
                                      "decode", str(peer_slice)]),
                          ("the loop", [loop, str(tables), str(peer_slice)])):
        subprocess.run(command + [str(peer_lines)], check=True)
        same[peer] = peer_lines.read_bytes() == slice_lines.read_bytes()

    print()
    print(f"Machine: {cores} CPUs; files of {sample_file.stat().st_size / GIBIBYTE:.2f} GiB "
          f"({sample_records} Sample records) and {wide_file.stat().st_size / GIBIBYTE:.2f} GiB "
          f"({wide_records} wide records of {wide_length} bytes)")
    print()
    print("| Measure | Records/s | Slowest–fastest run | MB/s of input | Peak RSS | Against | Goal "
          "| Met |")
    print("|---|---|---|---|---|---|---|---|")
    for row in rows:
        peak = f"{row['peak']:.1f} MiB" if row["peak"] is not None else ""
        slowest, fastest = row["spread"]
        cells = [row["label"], f"{row['records']:,.0f}", f"{slowest:,.0f}–{fastest:,.0f}",
                 f"{row['mb']:,.1f}", peak]
        goals = [row["goal"]] if row["goal"] else []
        goals += [against(ratio, peer, PEER_FACTOR) for ratio, peer in row.get("peers", [])]
        if row.get("memory") or (row["label"].startswith("Decode Sample to /dev/null")):
            goals.append((f"{row['peak']:.1f} MiB", f"< {RSS_LIMIT_MIB} MiB",
                          "yes" if row["peak"] < RSS_LIMIT_MIB else "no"))
        if not goals:
            goals = [("", "", "")]
        for goal in goals:
            print("| " + " | ".join(cells + list(goal)) + " |")
            cells = ["", "", "", "", ""]
    print(f"JSON lines byte for byte the converter's: "
          + ", ".join(f"{peer} {'yes' if ok else 'no'}" for peer, ok in same.items()))
    print(f"Medians of {RUNS} runs of the converter and the loop and {PEER_RUNS} of each peer "
          f"(peers on the first {PEER_SLICE_RECORDS} records; encode on {ENCODE_RECORDS} lines).")
    for path in (sample_file, wide_file, results / "encode.bin", encode_input, long_file):
        path.unlink()


if __name__ == "__main__":
    main()
