#!/usr/bin/env python3
"""Writes the archive bench/member_memory.sh tests: members that state 1 GiB.

  big_members.py OUT.ZIP

STORED.BIN holds 1 GiB of zero bytes, written sparse; DEFLATED.BIN the same
deflated (about 1 MB); LIAR.BIN is 1 KB deflated that states 1 GiB. Everything
is streamed: the script never holds more than a megabyte.
"""
import struct
import sys
import zlib

GIB = 1 << 30
CHUNK = bytes(1 << 20)
DOS_TIME = 12 << 11
DOS_DATE = (1994 - 1980) << 9 | 3 << 5 | 1


def zero_crc(size):
    crc = 0
    for _ in range(size // len(CHUNK)):
        crc = zlib.crc32(CHUNK, crc)
    return crc


def deflated(size):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    parts = [packer.compress(CHUNK) for _ in range(size // len(CHUNK))]
    parts.append(packer.flush())
    return b"".join(parts)


def common(method, crc, packed, stated, name):
    return struct.pack("<HHHHHIIIHH", 20, 0, method, DOS_TIME, DOS_DATE, crc, packed, stated, len(name), 0)


def main(path):
    big_crc = zero_crc(GIB)
    liar = deflated(1 << 20)[:1024]
    members = [(b"STORED.BIN", 0, big_crc, None, GIB), (b"DEFLATED.BIN", 8, big_crc, deflated(GIB), GIB),
               (b"LIAR.BIN", 8, big_crc, liar, GIB)]
    directory = b""
    with open(path, "wb") as out:
        for name, method, crc, data, stated in members:
            offset = out.tell()
            packed = GIB if data is None else len(data)
            out.write(b"PK\x03\x04" + common(method, crc, packed, stated, name) + name)
            if data is None:
                out.seek(GIB, 1)  # a hole: zero bytes that take no disk
            else:
                out.write(data)
            directory += (b"PK\x01\x02" + struct.pack("<H", 20) + common(method, crc, packed, stated, name) +
                          struct.pack("<HHHII", 0, 0, 0, 0, offset) + name)
        start = out.tell()
        out.write(directory)
        out.write(b"PK\x05\x06" + struct.pack("<HHHHIIH", 0, 0, len(members), len(members), len(directory), start, 0))


if __name__ == "__main__":
    main(sys.argv[1])
