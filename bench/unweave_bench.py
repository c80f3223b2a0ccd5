#!/usr/bin/env python3
"""Converter benchmark: modules of 1, 2 and 4 MB of code.

Each module has 64 KB code segments of typical instructions with a fixup
every few instructions (offsets into a data segment, calls to externals, far
calls) and a public every few hundred bytes. Prints the conversion time per
MB, the growth from 1 to 4 MB, the time against objdump and ndisasm on the
same code bytes, the peak memory against the object file's size, and the
time of `unweave --nasm` (the NASM source) against the listing's, on these
modules and on one of NASM-made code: the two are run in turns, and the ratio
is the median of the turns' ratios.

usage: bench/unweave_bench.py [--instructions] [path-to-unweave]   (default build/bin/unweave)
--instructions also counts the instructions of both runs under callgrind
(valgrind), a figure the load on a shared machine does not move.
"""
import os
import random
import re
import subprocess
import sys
import tempfile
import time

SEGMENT = 0x10000
CHUNK = 1024  # LEDATA size; fixup offsets are 10 bits


def record(rtype, contents):
    body = bytes([rtype]) + (len(contents) + 1).to_bytes(2, "little") + contents
    return body + bytes([(-sum(body)) & 0xFF])


def name(s):
    return bytes([len(s)]) + s.encode()


def index(v):
    return bytes([v]) if v < 0x80 else bytes([0x80 | v >> 8, v & 0xFF])


# (bytes, fixup) templates; a fixup is (offset in the instruction, locat, fixdat, data).
def instruction(rng, n_ext):
    k = rng.randrange(20)
    ext = 1 + rng.randrange(n_ext)
    if k == 0:  # mov reg, offset data  (frame group 1, target segment 1)
        return bytes([0xB8 + rng.randrange(8)]) + rng.randrange(0x4000).to_bytes(2, "little"), (1, 0xC4, 0x14, index(1) + index(1))
    if k == 1:  # call external, self-relative
        return bytes([0xE8, 0, 0]), (1, 0x84, 0x56, index(ext))
    if k == 2:  # mov ax, [data]
        return bytes([0xA1]) + rng.randrange(0x4000).to_bytes(2, "little"), (1, 0xC4, 0x14, index(1) + index(1))
    if k == 3:  # far call external
        return bytes([0x9A, 0, 0, 0, 0]), (1, 0xCC, 0x56, index(ext))
    plain = [
        bytes([0x50 + rng.randrange(8)]), bytes([0x58 + rng.randrange(8)]),
        bytes([0x8B, 0xC0 | rng.randrange(64)]), bytes([0x83, 0xC0 + rng.randrange(8), rng.randrange(256)]),
        bytes([0x70 + rng.randrange(16), rng.randrange(256)]), bytes([0x8B, 0x46 + 8 * rng.randrange(8), rng.randrange(256)]),
        bytes([0x40 + rng.randrange(16)]), bytes([0x3D]) + rng.randrange(65536).to_bytes(2, "little"),
        bytes([0x89, 0x86]) + rng.randrange(65536).to_bytes(2, "little"), bytes([0xC3]),
        bytes([0xF7, 0xE0 + rng.randrange(8)]), bytes([0xD1, 0xE0 + rng.randrange(8)]),
        bytes([0x26, 0x8B, 0x07]), bytes([0xEB, rng.randrange(256)]), bytes([0xC7, 0x46, 0xFE, 1, 0]),
        bytes([0x9B, 0xD9, 0x46, 0x04]),
    ]
    return plain[rng.randrange(len(plain))], None


def make_module(mb, seed=1):
    rng = random.Random(seed)
    segments = mb * 16
    n_ext = 200
    out = bytearray(record(0x80, name("bench.c")))
    names = ["DGROUP", "_DATA", "DATA", "CODE"] + [f"TEXT{s}" for s in range(segments)]
    lnames = b"".join(name(n) for n in names)
    out += record(0x96, lnames)
    out += record(0x98, bytes([0x48]) + (0x4000).to_bytes(2, "little") + index(2) + index(3) + index(1))
    for s in range(segments):
        out += record(0x98, bytes([0x28, 0, 0]) + index(5 + s) + index(4) + index(1))  # 64 KB (big bit not needed)
    out += record(0x9A, index(1) + b"\xff" + index(1))
    for start in range(0, n_ext, 50):
        out += record(0x8C, b"".join(name(f"_ext{i}") + b"\x00" for i in range(start, min(n_ext, start + 50))))
    code = bytearray()
    for s in range(segments):
        seg_index = 2 + s
        image = bytearray()
        fixups = []  # (offset in segment, locat, fixdat, data)
        while True:
            ins, fix = instruction(rng, n_ext)
            if len(image) + len(ins) > SEGMENT:
                break
            if fix:
                fixups.append((len(image) + fix[0],) + fix[1:])
            image += ins
        image += b"\x90" * (SEGMENT - len(image))
        publics = [(f"p{s}_{o:x}", o) for o in range(0, SEGMENT, 300 + rng.randrange(100))]
        for i in range(0, len(publics), 100):
            out += record(0x90, index(0) + index(seg_index) +
                          b"".join(name(n) + o.to_bytes(2, "little") + b"\x00" for n, o in publics[i:i + 100]))
        fi = 0
        for base in range(0, SEGMENT, CHUNK):
            out += record(0xA0, index(seg_index) + base.to_bytes(2, "little") + bytes(image[base:base + CHUNK]))
            sub = bytearray()
            while fi < len(fixups) and fixups[fi][0] < base + CHUNK:
                off, locat, fixdat, data = fixups[fi]
                if off + 4 > base + CHUNK:  # a field across the record end: leave it without a fixup
                    fi += 1
                    continue
                rel = off - base
                sub += bytes([locat | rel >> 8, rel & 0xFF, fixdat]) + data
                fi += 1
            if sub:
                out += record(0x9C, bytes(sub))
        code += image
    out += record(0xA0, index(1) + (0).to_bytes(2, "little") + bytes(range(256)) * 4)
    out += record(0x8A, b"\x00")
    return bytes(out), bytes(code)


# The code a compiler or an assembler writes, for the --nasm figure on code NASM can
# write back instruction for instruction: 16 segments of blocks like this one.
NASM_BLOCK = """
b{n}:   push    bp
        mov     bp, sp
        sub     sp, byte 8
        mov     ax, [bp+4]
        mov     bx, [tab + 2]
        add     ax, bx
        cmp     ax, 100
        jb      short c{n}
        mov     si, tab
        mov     cx, [es:si+6]
        call    ext{e}
        call    far fext{e}
c{n}:   les     di, [bp+6]
        mov     [es:di], ax
        inc     word [bp-2]
        test    byte [bp-4], 1
        jne     short b{n}
        lea     dx, [bp+si-8]
        shl     ax, 1
        xchg    ax, dx
        rep movsw
        fld     qword [tab + 8]
        fmul    st0, st1
        fstp    qword [bp-8]
        mov     sp, bp
        pop     bp
        ret
"""


def make_nasm_module(work):
    lines = ["global tab"] + [f"extern ext{e}, fext{e}" for e in range(20)]
    n = 0
    for s in range(16):
        lines.append(f"segment CODE{s} public class=CODE")
        for _ in range(830):
            lines.append(NASM_BLOCK.format(n=n, e=n % 20))
            n += 1
    lines += ["segment _DATA public class=DATA", "tab: times 16 dw 0"]
    src, obj = os.path.join(work, "nasm_made.asm"), os.path.join(work, "nasm_made.obj")
    open(src, "w").write("\n".join(lines) + "\n")
    subprocess.run(["nasm", "-f", "obj", "-o", obj, src], check=True)
    return obj


def timed(cmd, runs=7):
    """Best wall time of `runs` runs (other load on the machine only adds to a run), and the
    peak resident size in bytes (from /usr/bin/time,
    so that the figure is the program's own and not this script's)."""
    best, peak = None, 0
    for _ in range(runs):
        with open(os.devnull, "wb") as null:
            t0 = time.perf_counter()
            p = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, stdout=null, stderr=subprocess.PIPE)
            elapsed = time.perf_counter() - t0
        if p.returncode != 0:
            sys.exit(f"{cmd[0]} failed with status {p.returncode}: {p.stderr.decode()[-300:]}")
        best = elapsed if best is None else min(best, elapsed)
        peak = max(peak, int(p.stderr.decode().split()[-1]) * 1024)
    return best, peak


def timed_pair(a, b, runs=21):
    """Two commands run in turns, one right after the other, so that both meet
    the same load on a shared machine: the best wall time of each, the median
    of the ratios b / a of the turns, and the peak resident size of a."""
    ta = tb = None
    peak = 0
    ratios = []
    for _ in range(runs):
        x, p = timed(a, runs=1)
        y, _ = timed(b, runs=1)
        ta = x if ta is None else min(ta, x)
        tb = y if tb is None else min(tb, y)
        peak = max(peak, p)
        ratios.append(y / x)
    return ta, tb, sorted(ratios)[runs // 2], peak


def instructions(cmd):
    """Instructions the command executes, counted by callgrind."""
    p = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"] + cmd,
                       stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    m = re.search(r"refs:\s+([\d,]+)", p.stderr)
    if p.returncode != 0 or not m:
        sys.exit(f"callgrind failed on {cmd}: {p.stderr[-300:]}")
    return int(m.group(1).replace(",", ""))


def instruction_ratio(exe, obj, label):
    lst, nasm = instructions([exe, obj]), instructions([exe, "--nasm", obj])
    return f"instructions {label}: listing {lst:,}, --nasm {nasm:,}: {nasm / lst:.2f} (target at most 1.5)"


def main():
    args = sys.argv[1:]
    count = "--instructions" in args
    args = [a for a in args if a != "--instructions"]
    exe = os.path.realpath(args[0] if args else "build/bin/unweave")
    work = tempfile.mkdtemp()
    results = {}
    print(f"{'size':>5} {'obj bytes':>10} {'unweave s':>10} {'s/MB':>7} {'objdump s':>10} {'ndisasm s':>10} "
          f"{'vs objdump':>10} {'vs ndisasm':>10} {'peak/obj':>8} {'--nasm s':>9} {'nasm/lst':>8}")
    nasm_ratios = []
    counted = []  # lines of instruction counts, printed after the times
    for mb in (1, 2, 4):
        obj, code = make_module(mb)
        objpath, binpath = os.path.join(work, f"m{mb}.obj"), os.path.join(work, f"m{mb}.bin")
        open(objpath, "wb").write(obj)
        open(binpath, "wb").write(code)
        t, tnasm, ratio, peak = timed_pair([exe, objpath], [exe, "--nasm", objpath])
        to, _ = timed(["objdump", "-D", "-b", "binary", "-m", "i8086", binpath], runs=3)
        tn, _ = timed(["ndisasm", "-b16", binpath], runs=3)
        results[mb] = t
        if count:
            counted.append(instruction_ratio(exe, objpath, f"{mb} MB"))
        nasm_ratios.append(ratio)
        print(f"{mb:>4}M {len(obj):>10} {t:>10.3f} {t / mb:>7.3f} {to:>10.2f} {tn:>10.2f} "
              f"{to / t:>9.1f}x {tn / t:>9.1f}x {peak / len(obj):>8.2f} {tnasm:>9.3f} {ratio:>7.2f}x")
    print(f"time 4 MB / 1 MB: {results[4] / results[1]:.2f} (target at most 4.2)")
    print(f"--nasm / listing: at most {max(nasm_ratios):.2f} (target at most 1.5)")
    obj = make_nasm_module(work)
    t, tnasm, ratio, _ = timed_pair([exe, obj], [exe, "--nasm", obj])
    print(f"--nasm / listing on {os.path.getsize(obj)} bytes of NASM-made code: {ratio:.2f} "
          f"({tnasm:.3f} s against {t:.3f} s; target at most 1.5)")
    if count:
        counted.append(instruction_ratio(exe, obj, "NASM-made"))
    for line in counted:
        print(line)
    print("targets: unweave at least 25x faster than objdump and 12x faster than ndisasm; peak memory under 8x the object")


if __name__ == "__main__":
    main()
