# SPDX-License-Identifier: MIT
"""The converter's benchmark: decode and encode on one thread and on every core, beside a
GnuCOBOL peer and a Python peer, on generated files of at least 1 GiB; prints one table.

    converter_bench.py RESULTS COMMAREA DECODE_PEER ENCODE_PEER PYTHON SAMPLE_COPYBOOK
                       WIDE_COPYBOOK

The peers run on a slice of the Sample's file, as they would take many minutes over all
of it; every rate is records a second and megabytes (10^6 bytes) a second of input.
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
SCALING_FACTOR = 0.7
MAX_SCALED_CORES = 8
RSS_LIMIT_MIB = 64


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


def timed(command, stdout=subprocess.DEVNULL):
    """Wall seconds and peak resident MiB of one run, as /usr/bin/time -v reports them."""
    started = time.perf_counter()
    run = subprocess.run(["/usr/bin/time", "-v"] + command, stdout=stdout,
                         stderr=subprocess.PIPE, text=True)
    seconds = time.perf_counter() - started
    if run.returncode != 0:
        sys.exit(f"{' '.join(command)} failed: {run.stderr}")
    peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", run.stderr).group(1))
    return seconds, peak / 1024


def median_run(command, runs):
    results = [timed(command) for _ in range(runs)]
    return statistics.median(r[0] for r in results), max(r[1] for r in results)


def head(path, records, length, target):
    with open(path, "rb") as source, open(target, "wb") as out:
        out.write(source.read(records * length))


def main():
    results, commarea, decode_peer, encode_peer, python, sample, wide = sys.argv[1:]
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

    rows = []

    def rate(label, records, input_bytes, seconds, peak=None):
        rows.append({"label": label, "records": records / seconds,
                     "mb": input_bytes / seconds / 1e6, "peak": peak})
        return records / seconds

    print(f"Converter: decode and encode, {RUNS} runs each; peers {PEER_RUNS} runs of "
          f"{PEER_SLICE_RECORDS} records")
    one = {}
    for name, path, records in (("Sample", sample_file, sample_records),
                                ("wide record", wide_file, wide_records)):
        copybook = sample if name == "Sample" else wide
        size = path.stat().st_size
        seconds, peak = median_run([commarea, "decode", "--threads", "1", copybook, str(path)], RUNS)
        one[name] = rate(f"Decode {name}, one thread", records, size, seconds, peak)
        seconds, peak = median_run([commarea, "decode", copybook, str(path)], RUNS)
        every = rate(f"Decode {name}, {cores} threads", records, size, seconds, peak)
        rows[-1]["scaling"] = (every, one[name])

    slice_bytes = peer_slice.stat().st_size
    seconds, _ = median_run([decode_peer, str(tables), str(peer_slice), "/dev/null"], PEER_RUNS)
    cobol_decode = rate("Decode Sample, GnuCOBOL peer", PEER_SLICE_RECORDS, slice_bytes, seconds)
    seconds, _ = median_run([python, str(Path(__file__).with_name("converter_peer.py")), "decode",
                             str(peer_slice), "/dev/null"], PEER_RUNS)
    python_decode = rate("Decode Sample, Python peer", PEER_SLICE_RECORDS, slice_bytes, seconds)

    encode_bytes = encode_input.stat().st_size
    seconds, peak = median_run([commarea, "encode", "--threads", "1", sample, str(encode_input)], RUNS)
    encode_one = rate("Encode Sample, one thread", ENCODE_RECORDS, encode_bytes, seconds, peak)
    seconds, peak = median_run([commarea, "encode", sample, str(encode_input)], RUNS)
    rate(f"Encode Sample, {cores} threads", ENCODE_RECORDS, encode_bytes, seconds, peak)
    slice_lines_bytes = slice_lines.stat().st_size
    seconds, _ = median_run([encode_peer, str(tables), str(slice_lines), "/dev/null"], PEER_RUNS)
    cobol_encode = rate("Encode Sample, GnuCOBOL peer", PEER_SLICE_RECORDS, slice_lines_bytes, seconds)
    seconds, _ = median_run([python, str(Path(__file__).with_name("converter_peer.py")), "encode",
                             str(slice_lines), "/dev/null"], PEER_RUNS)
    python_encode = rate("Encode Sample, Python peer", PEER_SLICE_RECORDS, slice_lines_bytes, seconds)

    # The peers write the same lines as the converter.
    peer_lines = results / "peer.jsonl"
    subprocess.run([decode_peer, str(tables), str(peer_slice), str(peer_lines)], check=True)
    same_cobol = peer_lines.read_bytes() == slice_lines.read_bytes()
    subprocess.run([python, str(Path(__file__).with_name("converter_peer.py")), "decode",
                    str(peer_slice), str(peer_lines)], check=True)
    same_python = peer_lines.read_bytes() == slice_lines.read_bytes()

    print()
    print(f"Machine: {cores} CPUs; files of {sample_file.stat().st_size / GIBIBYTE:.2f} GiB "
          f"({sample_records} Sample records) and {wide_file.stat().st_size / GIBIBYTE:.2f} GiB "
          f"({wide_records} wide records of {wide_length} bytes)")
    print()
    print("| Measure | Records/s | MB/s of input | Peak RSS | Against | Goal | Met |")
    print("|---|---|---|---|---|---|---|")
    goals = {
        "Decode Sample, one thread": [
            (one["Sample"] / cobol_decode, "GnuCOBOL"), (one["Sample"] / python_decode, "Python")],
        "Encode Sample, one thread": [
            (encode_one / cobol_encode, "GnuCOBOL"), (encode_one / python_encode, "Python")],
    }
    for row in rows:
        peak = f"{row['peak']:.1f} MiB" if row["peak"] is not None else ""
        cells = [row["label"], f"{row['records']:,.0f}", f"{row['mb']:,.1f}", peak]
        if row["label"] in goals:
            for ratio, peer in goals[row["label"]]:
                goal = f"≥ {PEER_FACTOR}×" if row["label"].startswith("Decode") else "beside the peers"
                met = ("yes" if ratio >= PEER_FACTOR else "no") if row["label"].startswith("Decode") else ""
                print("| " + " | ".join(cells + [f"{ratio:.0f}× {peer}", goal, met]) + " |")
                cells = ["", "", "", ""]
        elif "scaling" in row:
            every, single = row["scaling"]
            ratio = every / single
            goal = SCALING_FACTOR * scaled
            print("| " + " | ".join(cells + [f"{ratio:.1f}× one thread", f"≥ {goal:.1f}×",
                                             "yes" if ratio >= goal else "no"]) + " |")
        else:
            print("| " + " | ".join(cells + ["", "", ""]) + " |")
    for row in rows:
        if row["peak"] is not None and row["label"].startswith("Decode Sample"):
            print(f"Peak RSS of '{row['label']}': {row['peak']:.1f} MiB, goal < {RSS_LIMIT_MIB} MiB: "
                  f"{'yes' if row['peak'] < RSS_LIMIT_MIB else 'no'}")
    print(f"Peers' JSON lines byte for byte the converter's: GnuCOBOL {'yes' if same_cobol else 'no'}, "
          f"Python {'yes' if same_python else 'no'}")
    print(f"Medians of {RUNS} runs of the converter and {PEER_RUNS} of each peer "
          f"(peers on the first {PEER_SLICE_RECORDS} records; encode on {ENCODE_RECORDS} lines).")
    for path in (sample_file, wide_file, results / "encode.bin", encode_input):
        path.unlink()


if __name__ == "__main__":
    main()
