#!/usr/bin/env python3
"""A small OMF librarian for the tests: joins object modules into a library.

The library is a header record (F0h) padded to the page size, each module
padded with zero bytes to the next page boundary, an end record (F1h) that
pads to a 512-byte boundary, and a dictionary of 512-byte blocks (37 buckets
and a free-space byte each) holding every public name with its module's page.
The names are placed in order, not by the hash linkers use to find them:
the converter never reads the dictionary, and the tests only need it there.

usage: omflib.py out.lib [--page N] obj...
"""
import struct
import sys


def records(data):
    """(type, contents) of each record of an object module, up to MODEND."""
    p = 0
    while p + 3 <= len(data):
        kind = data[p]
        length = struct.unpack_from("<H", data, p + 1)[0]
        yield kind, data[p + 3:p + 2 + length]
        p += 3 + length
        if kind in (0x8A, 0x8B):
            break


def index(data, p):
    return (((data[p] & 0x7F) << 8 | data[p + 1]), p + 2) if data[p] & 0x80 else (data[p], p + 1)


def public_names(obj):
    for kind, c in records(obj):
        if kind != 0x90:
            continue
        _, p = index(c, 0)
        seg, p = index(c, p)
        if seg == 0:
            p += 2
        while p < len(c):
            n = c[p]
            yield c[p + 1:p + 1 + n]
            p += 1 + n + 2
            _, p = index(c, p)


def dictionary(entries):
    """Blocks of 37 buckets: each entry a counted name and a page number."""
    blocks = []
    block, bucket, free = bytearray(512), 0, 38
    for name, page in entries:
        entry = bytes([len(name)]) + name + struct.pack("<H", page)
        if bucket == 37 or free + len(entry) > 512:
            block[37] = 0xFF
            blocks.append(bytes(block))
            block, bucket, free = bytearray(512), 0, 38
        block[bucket] = free // 2
        block[free:free + len(entry)] = entry
        free += len(entry) + (len(entry) & 1)
        bucket += 1
    block[37] = free // 2 if free < 512 else 0xFF
    blocks.append(bytes(block))
    return b"".join(blocks)


def checksummed(kind, contents):
    r = bytes([kind]) + struct.pack("<H", len(contents) + 1) + contents
    return r + bytes([-sum(r) & 0xFF])


def build(objects, page=16):
    """The library's bytes and the file offset of each member."""
    out = bytearray(page)
    offsets, entries = [], []
    for obj in objects:
        offsets.append(len(out))
        entries += [(n, len(out) // page) for n in public_names(obj)]
        out += obj
        out += bytes(-len(out) % page)
    end = len(out)
    out += bytes(3 + (-(end + 3) % 512))
    out[end:end + 3] = bytes([0xF1]) + struct.pack("<H", len(out) - end - 3)
    dict_offset = len(out)
    d = dictionary(entries)
    out += d
    header = struct.pack("<BHIHB", 0xF0, page - 3, dict_offset, len(d) // 512, 0x01)
    out[0:len(header)] = header
    return bytes(out), offsets


def main(argv):
    args = argv[1:]
    page = 16
    if len(args) > 2 and args[1] == "--page":
        page = int(args[2])
        del args[1:3]
    if len(args) < 2:
        sys.exit(__doc__)
    lib, _ = build([open(a, "rb").read() for a in args[1:]], page)
    open(args[0], "wb").write(lib)


if __name__ == "__main__":
    main(sys.argv)
