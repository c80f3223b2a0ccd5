#!/usr/bin/env python3
"""Libraries end to end: NASM objects joined by the tests' own librarian.

A library lists as its members' own listings, in file order, each after a
comment line with the member's name and file offset; a damaged member ends
with its message and the members after it are still listed.

usage: library_test.py unweave-exe
"""
import os
import shutil
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import omf_compare  # noqa: E402
import omflib  # noqa: E402

failures = []


def check(what, got, want):
    if got != want:
        failures.append(what)
        print(f"FAIL {what}\n--- want\n{want!r}\n--- got\n{got!r}\n", file=sys.stderr)


def run(exe, cwd, *args):
    p = subprocess.run([exe, *args], cwd=cwd, capture_output=True, timeout=60)
    return p.returncode, p.stdout.decode("latin-1"), p.stderr.decode("latin-1")


def main(exe):
    exe = os.path.abspath(exe)
    work = tempfile.mkdtemp()
    try:
        names = sorted(f[:-4] for f in os.listdir(os.path.join(here, "nasm")) if f.endswith(".asm"))
        objects = []
        for n in names:
            shutil.copy(os.path.join(here, "nasm", n + ".asm"), work)
            subprocess.run(["nasm", "-f", "obj", "-g", n + ".asm", "-o", n + ".obj"], cwd=work, check=True)
            objects.append(open(os.path.join(work, n + ".obj"), "rb").read())
        alone = [run(exe, work, n + ".obj") for n in names]

        def expected(offsets, listings):
            return "".join(f"; module {n}.asm at file offset {o:x}h\n" + out
                           for n, o, (_, out, _) in zip(names, offsets, listings))

        for page, libname in ((16, "all.lib"), (512, "ALL.LIB")):
            lib, offsets = omflib.build(objects, page)
            open(os.path.join(work, libname), "wb").write(lib)
            status, out, err = run(exe, work, libname)
            check(f"{libname} status", status, max(s for s, _, _ in alone))
            check(f"{libname} listing", out, expected(offsets, alone))
            check(f"{libname} errors", err, "".join(e for _, _, e in alone))

        # A wrong checksum in the second member, and a name running past its
        # record in the fourth: each ends its own member only.
        lib, offsets = omflib.build(objects, 16)
        lib = bytearray(lib)
        theadr_end = offsets[1] + 3 + int.from_bytes(lib[offsets[1] + 1:offsets[1] + 3], "little")
        lib[theadr_end - 1] ^= 0x55  # the checksum byte of its THEADR
        bad_sum = sum(lib[offsets[1]:theadr_end]) & 0xFF
        fourth = offsets[3]
        lnames = next(p for p in range(fourth, len(lib)) if lib[p] == 0x96)
        lib[lnames + 3] = 0x7F  # the first name's length
        total = sum(lib[lnames:lnames + 3 + int.from_bytes(lib[lnames + 1:lnames + 3], "little") - 1])
        lib[lnames + 2 + int.from_bytes(lib[lnames + 1:lnames + 3], "little")] = -total & 0xFF or 1
        open(os.path.join(work, "bad.lib"), "wb").write(bytes(lib))
        status, out, err = run(exe, work, "bad.lib")
        check("damaged library status", status, 1)
        listings = list(alone)
        listings[1] = (1, f"Bad checksum: {bad_sum:x}\n", "")
        listings[3] = (1, f"\nFatal error: Malformed record (type 96 at file offset {lnames:x}h)\n", "")
        want = expected(offsets, listings)
        check("damaged library listing", out, want)
        # --nasm too: a member that fails in its read phase ends only itself.
        status, out, err = run(exe, work, "--nasm", "bad.lib")
        check("damaged library --nasm status", status, 1)
        check("damaged library --nasm members", [l for l in out.splitlines() if l.startswith("; module ")],
              [f"; module {n}.asm at file offset {o:x}h" for n, o in zip(names, offsets)])
        check("damaged library --nasm messages", [l for l in out.splitlines() if "Bad checksum" in l or "Malformed" in l],
              [f"Bad checksum: {bad_sum:x}", f"Fatal error: Malformed record (type 96 at file offset {lnames:x}h)"])

        # --nasm on it: a member that ends in the read phase still ends with its
        # message, and the members after it are still written.
        status, out, err = run(exe, work, "--nasm", "bad.lib")
        check("--nasm damaged library status", status, 1)
        check("--nasm damaged library messages",
              [m in out for m in (listings[1][1], listings[3][1])], [True, True])
        check("--nasm damaged library last member", out.endswith("; the module round-trips\n"), True)

        # --nasm on a library: each member's source, after the same comment
        # line, assembles back into that member.
        lib, offsets = omflib.build(objects, 16)
        open(os.path.join(work, "src.lib"), "wb").write(lib)
        status, out, err = run(exe, work, "--nasm", "src.lib")
        check("--nasm library status", status, 0)
        parts = out.split("; module ")[1:]
        check("--nasm library members", [p.split("\n", 1)[0] for p in parts],
              [f"{n}.asm at file offset {o:x}h" for n, o in zip(names, offsets)])
        for n, part in zip(names, parts):
            src = os.path.join(work, f"back_{n}.asm")
            open(src, "w", encoding="latin-1").write(part.split("\n", 1)[1])
            subprocess.run(["nasm", "-f", "obj", src, "-o", src[:-3] + "obj"], cwd=work, check=True)
            want = omf_compare.load(os.path.join(work, n + ".obj")).normal_form()
            got = omf_compare.load(src[:-3] + "obj").normal_form()
            check(f"--nasm library member {n} round trip", sorted(got), sorted(want))

        # A file named .lib that holds a module is converted as that module.
        shutil.copy(os.path.join(work, names[0] + ".obj"), os.path.join(work, "one.Lib"))
        status, out, err = run(exe, work, "one.Lib")
        check("module named .lib", (status, out), alone[0][:2])

        # A member's name with a line break stays in its comment line.
        first = objects[0]
        length = first[3]
        broken = bytes([0x80]) + (length + 5).to_bytes(2, "little") + bytes([length + 3]) + \
            first[4:4 + length] + b"\n\tA" + bytes([0])
        broken += first[3 + int.from_bytes(first[1:3], "little"):]
        lib, _ = omflib.build([broken], 16)
        open(os.path.join(work, "named.lib"), "wb").write(lib)
        for args in (["named.lib"], ["--nasm", "named.lib"]):
            status, out, err = run(exe, work, *args)
            check(f"{' '.join(args)}: line break in a member's name", out.splitlines()[0],
                  f"; module {names[0]}.asm!!A at file offset 10h")
    finally:
        shutil.rmtree(work)
    if failures:
        sys.exit(f"library test: {len(failures)} failed: {', '.join(failures)}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
