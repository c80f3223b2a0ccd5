#!/usr/bin/env python3
"""Peak memory of the converter on sparse modules: many segments, each with a
few bytes of data at a high offset (and a fixup and a public on them), so
that the figure shows whether memory follows the bytes a module holds or the
offsets they lie at. Prints the peak resident size against the object's size
and against the bytes its LEDATA records hold.

usage: bench/unweave_sparse_bench.py [build/bin/unweave] [segments]   (default 32767)
"""
import os
import subprocess
import sys
import tempfile
import time


def record(kind, contents):
    r = bytes([kind]) + (len(contents) + 1).to_bytes(2, "little") + contents
    return r + bytes([-sum(r) & 0xFF])


def index(v):
    return bytes([v]) if v < 0x80 else bytes([0x80 | v >> 8, v & 0xFF])


def make_module(segments, offset=0xFFF0, size=16):
    out = record(0x96, b"\x01S\x04DATA")
    for _ in range(segments):
        out += record(0x98, bytes([0x28, 0, 0, 1, 2, 1]))
    for s in range(1, segments + 1):
        out += record(0x90, index(0) + index(s) + b"\x01P" + (offset + 4).to_bytes(2, "little") + b"\x00")
        out += record(0xA0, index(s) + offset.to_bytes(2, "little") + bytes([0xAB]) * size)
        out += record(0x9C, bytes([0xC4, 0x00, 0x54]) + index(s))
    return out + record(0x8A, b"\x00"), segments * size


def main():
    exe = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else "build/bin/unweave")
    segments = int(sys.argv[2]) if len(sys.argv) > 2 else 32767
    work = tempfile.mkdtemp()
    obj, held = make_module(segments)
    path = os.path.join(work, "sparse.obj")
    open(path, "wb").write(obj)
    with open(os.devnull, "wb") as null:
        t0 = time.perf_counter()
        p = subprocess.run(["/usr/bin/time", "-f", "%M", exe, path], stdout=null, stderr=subprocess.PIPE)
        elapsed = time.perf_counter() - t0
    os.remove(path)
    os.rmdir(work)
    if p.returncode != 0:
        sys.exit(f"unweave failed with status {p.returncode}: {p.stderr.decode()[-300:]}")
    peak = int(p.stderr.decode().split()[-1]) * 1024
    print(f"{segments} segments of {held // segments} bytes at FFF0h: object {len(obj)} bytes, data {held} bytes")
    print(f"peak {peak / 2**20:.1f} MB: {peak / len(obj):.1f}x the object, {peak / held:.1f}x the data "
          f"({elapsed:.1f} s, the listing to /dev/null)")


if __name__ == "__main__":
    main()
