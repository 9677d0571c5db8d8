# SPDX-License-Identifier: MIT
"""The Sample's records to JSON lines and back in Python, as a straightforward program
would convert them: cp037, struct, the packed date through bytes.hex(), json a record.

    converter_peer.py decode|encode INPUT OUTPUT
"""

import json
import struct
import sys

RECORD = 37


def decode(source, target):
    while True:
        record = source.read(RECORD)
        if len(record) < RECORD:
            return
        years, = struct.unpack(">h", record[35:37])
        target.write(json.dumps({
            "SAMPLE-NAME": record[:30].decode("cp037").rstrip(" "),
            "SAMPLE-DATE-OF-BIRTH": int(record[30:35].hex()[:-1]),
            "SAMPLE-YEARS-SERVICE": years,
        }, separators=(",", ":")) + "\n")


def encode(source, target):
    for line in source:
        fields = json.loads(line)
        name = fields["SAMPLE-NAME"].encode("cp037")[:30].ljust(30, b"\x40")
        packed = bytes.fromhex("0%08dF" % fields["SAMPLE-DATE-OF-BIRTH"])
        target.write(name + packed + struct.pack(">h", fields["SAMPLE-YEARS-SERVICE"]))


def main():
    mode, input_path, output_path = sys.argv[1:]
    if mode == "decode":
        with open(input_path, "rb") as source, open(output_path, "w") as target:
            decode(source, target)
    else:
        with open(input_path) as source, open(output_path, "wb") as target:
            encode(source, target)


if __name__ == "__main__":
    main()
