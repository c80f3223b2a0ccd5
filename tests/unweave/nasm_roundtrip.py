#!/usr/bin/env python3
"""Round trip of `unweave --nasm`: module -> NASM source -> nasm -f obj -> module.

For every module the tests hold (tests/unweave/nasm/*.asm, assembled with
-g), for the differential test's instruction forms, for a NASM source with
fixups of every kind NASM writes, and for modules built here record by record
(threads, frame and target methods NASM does not use, iterated data,
communals, groups, a start address, reserved space), the source unweave
writes must assemble into a module that omf_compare.py finds the same.
A module built with fixups NASM cannot write must assemble too, and its
summary must count exactly those fixups. Prints the round-trip rate and the
instructions left as db.

usage: nasm_roundtrip.py unweave-exe
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import omf_compare  # noqa: E402
import differential  # noqa: E402

# ------------------------------------------------------------ a module writer


def record(rtype, contents):
    body = bytes([rtype]) + (len(contents) + 1).to_bytes(2, "little") + contents
    return body + bytes([(-sum(body)) & 0xFF])


def name(s):
    return bytes([len(s)]) + s.encode()


def idx(v):
    return bytes([v]) if v < 0x80 else bytes([0x80 | v >> 8, v & 0xFF])


def w(v):
    return (v & 0xFFFF).to_bytes(2, "little")


def fixup(offset, loc, fixdat, *data, rel=False):
    """A FIXUP subrecord at `offset` of the last data record."""
    locat = 0x80 | (0 if rel else 0x40) | loc << 2 | offset >> 8
    return bytes([locat, offset & 0xFF, fixdat]) + b"".join(data)


def thread(target, number, method, datum=b""):
    return bytes([(0x40 if not target else 0) | method << 2 | number]) + datum


def built_module():
    """Threads, frame methods 4 and 5, target methods without displacement,
    LIDATA, communals, groups, absolute, reserved and debug segments, a start."""
    m = record(0x80, name("built.c"))
    m += record(0x96, name("") + name("_TEXT") + name("CODE") + name("_DATA") + name("DATA") + name("DGROUP")
                + name("_BSS") + name("BSS") + name("FAR_TEXT") + name("ABS0") + name("$$SYMBOLS") + name("DEBSYM"))
    # 1 _TEXT byte public CODE; 2 _DATA word public DATA; 3 _BSS para public BSS (length beyond data);
    # 4 FAR_TEXT byte public CODE; 5 ABS0 absolute at 0040h
    m += record(0x98, bytes([0x28]) + w(0x30) + idx(2) + idx(3) + idx(1))
    m += record(0x98, bytes([0x48]) + w(0x40) + idx(4) + idx(5) + idx(1))
    m += record(0x98, bytes([0x68]) + w(0x100) + idx(7) + idx(8) + idx(1))
    m += record(0x98, bytes([0x28]) + w(0x8) + idx(9) + idx(3) + idx(1))
    m += record(0x98, bytes([0x08]) + w(0x40) + bytes([0]) + w(0x20) + idx(10) + idx(1) + idx(1))
    m += record(0x98, bytes([0x28]) + w(0x8) + idx(11) + idx(12) + idx(1))  # 6 $$SYMBOLS DEBSYM
    m += record(0x9A, idx(6) + b"\xff" + idx(2) + b"\xff" + idx(3))
    m += record(0x8C, name("_ext") + b"\x00" + name("_far_ext") + b"\x00")
    m += record(0xB0, name("_near_comm") + b"\x00" + b"\x62" + b"\x81" + w(300)
                + name("_far_comm") + b"\x00" + b"\x61" + b"\x0a" + b"\x04")
    m += record(0x90, idx(0) + idx(1) + name("_main") + w(0) + b"\x00" + name("_loop") + w(0x10) + b"\x00")
    m += record(0x90, idx(1) + idx(2) + name("_table") + w(0) + b"\x00" + name("_rep") + w(0x10) + b"\x00")
    m += record(0x90, idx(0) + idx(4) + name("_far_fn") + w(0) + b"\x00")
    m += record(0x90, idx(0) + idx(5) + name("_bios_flag") + w(0x17) + b"\x00")
    code = bytes.fromhex(
        "b80000"      # 00 mov ax, DGROUP           (base, target group by thread, frame thread)
        "8ed8"        # 03 mov ds, ax
        "a10000"      # 05 mov ax, [_table]         (offset, frame 4 -> location, target segment _DATA)
        "e80000"      # 08 call _ext                (self-relative, frame 5, target external)
        "9a00000000"  # 0b call far _far_fn         (offset + base, threads)
        "eb00"        # 10 _loop: jmp short $+2
        "c70600000000"  # 12 mov word [_table], offset _rep   (two fixups in one instruction)
        "26a11700"    # 18 mov ax, [es:_bios_flag] (offset to the absolute segment)
        "b80000"      # 1c mov ax, seg _far_ext    (base, target external)
        "9a00000000"  # 1f call far _far_ext
        "e9f5ff"      # 24 jmp near _loop + 2 ... a near jump back without a fixup
        "cb"          # 27 retf
        "eb00cccccccc"  # 28 jmp short, then bytes
        "c3c3"        # 2e
    )
    m += record(0xA0, idx(1) + w(0) + code[:0x10])
    m += record(0x9C, thread(True, 0, 1, idx(1)) + thread(False, 1, 1, idx(1))
                # mov ax, DGROUP: base, frame thread 1, target thread 0 (group), no displacement
                + fixup(0x01, 2, 0x80 | 0x10 | 0x08 | 0x04 | 0)
                # mov ax, [_table]: offset, frame group DGROUP, target segment _DATA
                + fixup(0x06, 1, 0x10 | 0x04 | 0, idx(1), idx(2))
                # call _ext: self-relative, frame 5 (target), target external 1, no displacement
                + fixup(0x09, 1, 0x50 | 0x04 | 2, idx(1), rel=True)
                # call far _far_fn: offset and base of segment FAR_TEXT, frame 5
                + fixup(0x0C, 1, 0x50 | 0x04 | 0, idx(4))
                + fixup(0x0E, 2, 0x50 | 0x04 | 0, idx(4)))
    m += record(0xA0, idx(1) + w(0x10) + code[0x10:])
    m += record(0x9C, thread(True, 2, 0, idx(2))
                # mov word [_table], offset _rep: both fields through the target thread 2 (segment _DATA),
                # frame group DGROUP
                + fixup(0x04, 1, 0x10 | 0x08 | 0x04 | 2, idx(1))
                + fixup(0x06, 1, 0x10 | 0x08 | 0x04 | 2, idx(1))
                # [es:_bios_flag]: offset to the absolute segment, frame 4
                + fixup(0x0A, 1, 0x40 | 0x04 | 0, idx(5))
                # mov ax, seg _far_ext: base of external 2, frame 5
                + fixup(0x0D, 2, 0x50 | 0x04 | 2, idx(2))
                # call far _far_ext
                + fixup(0x10, 1, 0x50 | 0x04 | 2, idx(2))
                + fixup(0x12, 2, 0x50 | 0x04 | 2, idx(2)))
    # $$SYMBOLS: a debug record, dumped as a comment above its bytes
    m += record(0xA0, idx(6) + w(0) + bytes.fromhex("0700010203040506"))
    # FAR_TEXT: retf
    m += record(0xA0, idx(4) + w(0) + bytes.fromhex("cb"))
    # _DATA: offsets into _TEXT (with and without a displacement field) and DGROUP's base,
    # then iterated data: 2 x (3 x "ab", 1 x "z")
    m += record(0xA0, idx(2) + w(0) + bytes(4) + b"\x00\x00" + bytes(10))
    m += record(0x9C, fixup(0x00, 1, 0x00 | 0x04 | 0, idx(1), idx(1))
                + fixup(0x02, 1, 0x00 | 0 | 0, idx(1), idx(1), w(0))
                + fixup(0x04, 2, 0x50 | 0x04 | 1, idx(1)))
    lid = w(2) + w(2) + (w(3) + w(0) + b"\x02ab") + (w(1) + w(0) + b"\x01z")
    m += record(0xA2, idx(2) + w(0x10) + lid)
    m += record(0x8A, bytes([0xC1, 0x50]) + idx(1) + w(0))
    return m


def cannot_module():
    """What NASM cannot write: fixups of a byte and of a pointer, a target
    displacement, a frame number; a typed external, one no fixup names, a
    local symbol. Answers the module and how many fixups and other facts
    its summary must count."""
    m = record(0x80, name("cannot.c"))
    m += record(0x96, name("") + name("_TEXT") + name("CODE") + name("_DATA") + name("DATA"))
    m += record(0x98, bytes([0x28]) + w(0x10) + idx(2) + idx(3) + idx(1))
    m += record(0x98, bytes([0x28]) + w(0x10) + idx(4) + idx(5) + idx(1))
    m += record(0x8C, name("_ext") + b"\x00" + name("_typed") + b"\x80\x81" + name("_unused") + b"\x00")
    m += record(0x92, idx(0) + idx(1) + name("_local") + w(3) + b"\x00")
    m += record(0xA0, idx(2) + w(0) + bytes(16))
    m += record(0x9C, fixup(0x00, 0, 0x50 | 0x04 | 2, idx(1))       # low byte
                + fixup(0x02, 3, 0x50 | 0x04 | 2, idx(1))           # pointer
                + fixup(0x06, 1, 0x50 | 2, idx(1), w(4))            # displacement in the fixup
                + fixup(0x08, 1, 0x30 | 0x04 | 0, w(0x40), idx(1)))  # frame number
    m += record(0xA0, idx(1) + w(0) + bytes.fromhex("a10000c3a10000"))
    m += record(0x9C, fixup(0x01, 1, 0x50 | 0x04 | 2, idx(1)) + fixup(0x05, 1, 0x50 | 0x04 | 2, idx(2)))
    m += record(0x8A, b"\x00")
    return m, 4, 3


# A NASM source with the fixups NASM writes, in code and in data.
FIXUPS_ASM = """
        extern  ext, fext
        global  start, tab, far_fn
segment _TEXT public class=CODE
start:  mov     ax, DGROUP
        mov     ds, ax
        mov     ax, [tab]
        mov     ax, [es:tab + 4]
        mov     bx, tab wrt _DATA
        mov     cx, seg fext
        mov     dx, _DATA
        mov     si, [bx + tab]
        mov     di, [bp + si + ext + 2]
        add     word [tab], ext
        call    ext
        call    far fext
        call    far far_fn
        jmp     far far_fn
        push    word tab
        lea     bx, [tab + 6]
        mov     word [cs:here], 5
here:   fld     qword [tab]
        fistp   word [es:tab + 8]
        call    [cs:jumps + bx]
jumps:  dw      start, here
        ret
segment FAR_TEXT public class=CODE
far_fn: retf
segment _DATA public class=DATA align=2
tab:    dw      start, here, far_fn, seg far_fn, ext, seg ext, ext wrt DGROUP, 0
        dd      far_fn
        dw      ext + 3 - $, tab wrt _DATA, DGROUP, _TEXT, FAR_TEXT wrt DGROUP
segment _BSS public class=BSS
        resb    10
group DGROUP _DATA _BSS
"""


def recurring_asm():
    """Instructions of the same forms over and over, with 16-bit immediates and
    displacements of every kind of value (small, signed, large) and fixups on
    the same fields in between: what the writer writes again from a line it
    keeps must be what it writes the first time."""
    values = [0, 5, 9, 10, 0x7F, 0x80, -128, -129, -1, 0x1234, 0x7FFF, -0x8000]
    lines = ["        extern  ext", "        global  tab",
             "segment _TEXT public class=CODE"]
    for i in range(3 * len(values)):
        v, k = values[i % len(values)], 2 * (i % 5)
        w = v & 0xFFFF
        lines += [
            f"b{i}:     mov     ax, [word bp+{v}]",
            f"        mov     ax, [bx+tab+{k}]",
            f"        es mov  cx, [word bp+si+{v}]",
            f"        add     word [bp+di+{v}], byte 3",
            f"        cmp     ax, strict word {w}",
            f"        cmp     ax, tab+{k}",
            f"        mov     cx, {w}",
            f"        mov     cx, tab+{k}",
            f"        mov     ax, [{w}]",
            f"        mov     ax, [tab+{k}]",
            f"        mov     dx, [{w}]",
            f"        mov     dx, [es:tab+{k}]",
            f"        mov     word [bx+{w}], {w}",
            f"        fld     qword [word bp+{v}]",
            f"        call    [tab+{k}]",
            "        call    near ext",
            f"        call    near b{i // 2}",
            f"        ret     {w}",
        ]
    lines += ["segment _DATA public class=DATA", "tab:    times 16 dw 0"]
    return "\n".join(lines) + "\n"


# Symbols named like NASM's keywords, and string instructions with prefixes.
KEYWORDS_ASM = """
        global  $mov, $ax
        extern  $push, $byte
segment CODE public class=CODE
$mov:   nop
$ax:    dw      $push, $byte
        call    far $push
        es movsb
        rep stosw
        repne scasb
        cs lodsw
        mov     al, [ss:bp+si]
"""


def run(cmd, cwd):
    return subprocess.run(cmd, cwd=cwd, capture_output=True, text=True)


def summary(source):
    m = re.search(r"; (\d+) fixups NASM cannot express.*?; (\d+) other facts NASM cannot express; (\d+) instructions as db",
                  source)
    return tuple(int(x) for x in m.groups()) if m else None


def main():
    exe = os.path.realpath(sys.argv[1])
    work = tempfile.mkdtemp()
    cases = []  # (name, object path, fixups expected not to be expressible)
    for f in sorted(os.listdir(os.path.join(HERE, "nasm"))):
        if f.endswith(".asm"):
            src = os.path.join(work, f)
            with open(os.path.join(HERE, "nasm", f)) as a, open(src, "w") as b:
                b.write(a.read())
            cases.append((f, src, "-g", 0))
    forms = os.path.join(work, "forms.asm")
    with open(forms, "w") as f:
        f.write("bits 16\nsegment _TEXT public class=CODE\n")
        for line in differential.forms():
            f.write(line + "\n" if line.endswith(": nop") else f"        {line}\n")
    cases.append(("differential forms", forms, None, 0))
    fixups = os.path.join(work, "fixups.asm")
    with open(fixups, "w") as f:
        f.write(FIXUPS_ASM)
    cases.append(("fixups of every kind", fixups, None, 0))
    recurring = os.path.join(work, "recurring.asm")
    with open(recurring, "w") as f:
        f.write(recurring_asm())
    cases.append(("instructions of recurring forms", recurring, None, 0))
    keywords = os.path.join(work, "keywords.asm")
    with open(keywords, "w") as f:
        f.write(KEYWORDS_ASM)
    cases.append(("names that are keywords, prefixes", keywords, None, 0))
    built = os.path.join(work, "built.obj")
    with open(built, "wb") as f:
        f.write(built_module())
    cases.append(("built: threads, frames, LIDATA, communals, debug symbols", built, "obj", 0))
    cannot, n_cannot, n_other = cannot_module()
    cannot_path = os.path.join(work, "cannot.obj")
    with open(cannot_path, "wb") as f:
        f.write(cannot)
    cases.append(("built: what NASM cannot write", cannot_path, "obj", (n_cannot, n_other)))

    failures, trips, as_db, insns = [], 0, 0, 0
    for label, path, how, expect_cannot in cases:
        base = os.path.splitext(path)[0]
        obj = path if how == "obj" else base + ".obj"
        if how != "obj":
            r = run(["nasm", "-f", "obj"] + (["-g"] if how == "-g" else []) + ["-o", obj, path], work)
            if r.returncode:
                failures.append(f"{label}: the test's own source does not assemble: {r.stderr}")
                continue
        r = run([exe, "--nasm", obj], work)
        if r.returncode:
            failures.append(f"{label}: unweave --nasm ended with status {r.returncode}: {r.stdout[-300:]}{r.stderr}")
            continue
        out = base + ".round.asm"
        with open(out, "w") as f:
            f.write(r.stdout)
        again = base + ".round.obj"
        r2 = run(["nasm", "-f", "obj", "-o", again, out], work)
        if r2.returncode:
            failures.append(f"{label}: the written source does not assemble: {r2.stderr[:2000]}")
            continue
        counts = summary(r.stdout)
        if counts is None:
            failures.append(f"{label}: no summary at the end")
            continue
        a = omf_compare.load(obj).normal_form()
        b = omf_compare.load(again).normal_form()
        differ = sorted(set(a) ^ set(b))
        db = counts[2]
        n = sum(1 for line in r.stdout.splitlines() if line.startswith("\t") and not line.startswith(("\tdb", "\tdw", "\tresb", "\textern", "\tglobal", "\tcommon")))
        insns += n + db
        as_db += db
        if expect_cannot:
            # what differs is what was counted: the fixups, the local symbol, the unused external
            lost = set(a) - set(b)
            if counts[:2] != expect_cannot or set(b) - set(a) or \
                    sum(x.startswith("fixup") for x in lost) != expect_cannot[0] or \
                    sorted(x for x in lost if not x.startswith("fixup")) != ["extern _unused", "local _local _TEXT group= offset=3"]:
                failures.append(f"{label}: expected {expect_cannot} counted, summary {counts}, differences {differ}")
            print(f"{label}: {counts[0]} fixups and {counts[1]} other facts NASM cannot express, counted as such")
            continue
        if differ or counts[0] or counts[1]:
            failures.append(f"{label}: does not round-trip (summary {counts}):\n  " + "\n  ".join(
                ("- " if x in a else "+ ") + x for x in differ[:40]))
            continue
        trips += 1
        print(f"{label}: round-trips; {db} instructions as db")
    total = len([c for c in cases if not c[3]])
    print(f"{trips} of {total} modules round-trip; {as_db} of {insns} instructions written as db")
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
