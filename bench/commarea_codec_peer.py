# SPDX-License-Identifier: MIT
"""The CommArea codec in Python's standard library alone, timed on the default record.

    commarea_codec_peer.py ITERATIONS REPEATS

prints, for each of REPEATS runs of ITERATIONS records, "encode NANOSECONDS" and
"decode NANOSECONDS" per record.
"""

import datetime
import struct
import sys
import timeit

# SAMPLE-NAME X(30), SAMPLE-DATE-OF-BIRTH 9(8) COMP-3, SAMPLE-YEARS-SERVICE S9(4) COMP.
LAYOUT = struct.Struct(">30s5sh")
NAME_LENGTH = 30
BLANK = b"\x40"
UNSIGNED_SIGNS = (0x0C, 0x0F)

DEFAULT_RECORD = ("Your Name", datetime.datetime(1996, 1, 1, tzinfo=datetime.timezone.utc), 0)


def encode(name, date_of_birth, years_service):
    text = name.encode("cp037", errors="replace")[:NAME_LENGTH].ljust(NAME_LENGTH, BLANK)
    date = date_of_birth.date()
    packed = bytes.fromhex(f"0{date.year:04}{date.month:02}{date.day:02}F")
    return LAYOUT.pack(text, packed, years_service)


def decode(comm_area):
    text, packed, years_service = LAYOUT.unpack_from(comm_area)
    if packed[-1] & 0x0F not in UNSIGNED_SIGNS:
        raise ValueError(f"not an unsigned packed number: {packed.hex()}")
    digits = packed.hex()[:-1]
    date_of_birth = datetime.datetime(
        int(digits[:5]), int(digits[5:7]), int(digits[7:]), tzinfo=datetime.timezone.utc
    )
    return text.rstrip(BLANK + b"\x00").decode("cp037"), date_of_birth, years_service


def nanoseconds_per_record(run, iterations, repeats):
    timings = timeit.repeat(run, number=iterations, repeat=repeats)
    return [seconds * 1e9 / iterations for seconds in timings]


def main():
    iterations, repeats = int(sys.argv[1]), int(sys.argv[2])
    comm_area = encode(*DEFAULT_RECORD)
    assert decode(comm_area) == DEFAULT_RECORD
    encodes = nanoseconds_per_record(lambda: encode(*DEFAULT_RECORD), iterations, repeats)
    decodes = nanoseconds_per_record(lambda: decode(comm_area), iterations, repeats)
    for encode_ns, decode_ns in zip(encodes, decodes):
        print(f"encode {encode_ns:.3f}")
        print(f"decode {decode_ns:.3f}")


if __name__ == "__main__":
    main()
