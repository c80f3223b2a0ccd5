#!/usr/bin/env python3
"""Compares two 16-bit OMF object modules by what they define.

Reads both modules into one normal form and compares it: segments (name,
class, overlay, attributes, length), groups with their members, publics
(name, segment, group, offset), local symbols, externals, communals (near or
far, with their sizes), the data image of every segment (LEDATA and LIDATA
expanded; bytes no record wrote read as 0) and the fixups (segment, offset,
location, self-relative flag, target, frame and displacement, with threads
resolved and the frame methods that refer to the location or the target
replaced by what they name). Record order and boundaries, THEADR, COMENT,
LINNUM and type indices are not compared.

usage: omf_compare.py a.obj b.obj      exit status 0 when they agree
       omf_compare.py --dump a.obj      the normal form, one item a line
"""
import sys

LOCATIONS = ["lobyte", "offset", "base", "pointer", "hibyte", "loader-offset", "loc6", "loc7"]


class Malformed(Exception):
    pass


class Record:
    def __init__(self, data, pos=0):
        self.data, self.pos = data, pos

    def more(self):
        return self.pos < len(self.data)

    def byte(self):
        if self.pos >= len(self.data):
            raise Malformed("record ends early")
        self.pos += 1
        return self.data[self.pos - 1]

    def word(self):
        return self.byte() | self.byte() << 8

    def index(self):
        b = self.byte()
        return b if b < 0x80 else (b & 0x7F) << 8 | self.byte()

    def name(self):
        n = self.byte()
        s = self.data[self.pos:self.pos + n]
        if len(s) != n:
            raise Malformed("name runs past the record")
        self.pos += n
        return s.decode("latin-1")

    def type_field(self):
        return 0 if self.byte() == 0 else self.byte()

    def comm_length(self):
        lead = self.byte()
        n = {0x81: 2, 0x84: 3, 0x88: 4}.get(lead, 0)
        if n == 0:
            return lead
        return sum(self.byte() << (8 * i) for i in range(n))


def records(blob):
    pos = 0
    while pos < len(blob):
        if pos + 3 > len(blob):
            raise Malformed(f"record header at {pos:x} cut off")
        rtype = blob[pos]
        length = blob[pos + 1] | blob[pos + 2] << 8
        if length == 0 or pos + 3 + length > len(blob):
            raise Malformed(f"record at {pos:x} runs past the file")
        yield rtype, blob[pos + 3:pos + 3 + length - 1]
        pos += 3 + length


def expand_lidata(r):
    """One iterated data block, expanded."""
    repeat = r.word()
    blocks = r.word()
    if blocks == 0:
        n = r.byte()
        body = r.data[r.pos:r.pos + n]
        r.pos += n
    else:
        body = b"".join(expand_lidata(r) for _ in range(blocks))
    return bytes(body) * repeat


class Module:
    def __init__(self, blob):
        self.names, self.segs, self.grps, self.exts = [], [], [], []
        self.publics, self.locals, self.commons, self.fixups = [], [], [], []
        self.images = {}
        self.threads = {}
        self.start = None
        current = None  # (segment index, start offset, iterated)
        for rtype, body in records(blob):
            r = Record(body)
            base = rtype & ~1
            if base == 0x96:
                while r.more():
                    self.names.append(r.name())
            elif base == 0x98:
                acbp = r.byte()
                frame = offset = None
                if acbp >> 5 == 0:
                    frame, offset = r.word(), r.byte()
                length = r.word() if rtype == 0x98 else r.word() | r.word() << 16
                if acbp & 2:
                    length = 0x10000
                segname, cls, ovl = r.index(), r.index(), r.index()
                self.segs.append(dict(name=self.name(segname), cls=self.name(cls), ovl=self.name(ovl),
                                      align=acbp >> 5, combine=(acbp >> 2) & 7, use32=acbp & 1,
                                      length=length, frame=frame, frame_offset=offset))
            elif base == 0x9A:
                gname = self.name(r.index())
                members = []
                while r.more():
                    r.byte()
                    members.append(self.seg(r.index()))
                self.grps.append((gname, tuple(members)))
            elif base in (0x90, 0x92, 0xB6):
                grp, seg = r.index(), r.index()
                frame = r.word() if seg == 0 else None
                while r.more():
                    n = r.name()
                    off = r.word() if rtype & 1 == 0 else r.word() | r.word() << 16
                    r.type_field()
                    entry = (n, self.seg(seg) if seg else f"frame {frame:04x}", self.grp(grp), off)
                    (self.publics if base == 0x90 else self.locals).append(entry)
            elif base == 0x8C or base == 0xB4:
                while r.more():
                    self.exts.append(("extern", r.name()))
                    r.type_field()
            elif base == 0xB0:
                while r.more():
                    n = r.name()
                    r.type_field()
                    kind = r.byte()
                    if kind == 0x61:
                        count = r.comm_length()
                        size = r.comm_length()
                        self.commons.append((n, "far", count, size))
                    else:
                        self.commons.append((n, "near", r.comm_length(), kind))
                    self.exts.append(("common", n))
            elif base == 0xA0:
                seg = r.index()
                off = r.word() if rtype == 0xA0 else r.word() | r.word() << 16
                self.put(seg, off, body[r.pos:])
                current = (seg, off, False)
            elif base == 0xA2:
                seg = r.index()
                off = r.word() if rtype == 0xA2 else r.word() | r.word() << 16
                data = b""
                while r.more():
                    data += expand_lidata(r)
                self.put(seg, off, data)
                current = (seg, off, True)
            elif base == 0x9C:
                self.read_fixupp(r, current, rtype & 1)
            elif base == 0x8A:
                mtype = r.byte()
                if mtype & 0x40:
                    end = r.byte()
                    frame, fdat = self.datum(r, (end >> 4) & 7)
                    target, tdat = self.datum(r, end & 3)
                    disp = r.word() if not end & 4 else 0
                    self.start = (self.target_text(target, tdat), disp)
                break

    def name(self, i):
        return self.names[i - 1] if 0 < i <= len(self.names) else f"?name{i}"

    def seg(self, i):
        return self.segs[i - 1]["name"] if 0 < i <= len(self.segs) else f"?seg{i}"

    def grp(self, i):
        return self.grps[i - 1][0] if 0 < i <= len(self.grps) else ("" if i == 0 else f"?grp{i}")

    def ext(self, i):
        return self.exts[i - 1][1] if 0 < i <= len(self.exts) else f"?ext{i}"

    def put(self, seg, off, data):
        img = self.images.setdefault(seg, bytearray())
        if len(img) < off + len(data):
            img.extend(bytes(off + len(data) - len(img)))
        img[off:off + len(data)] = data

    def datum(self, r, method):
        if method < 3:
            return method, r.index()
        if method == 3:
            return method, r.word()
        return method, None

    def target_text(self, method, datum):
        method &= 3
        return {0: lambda: f"segment {self.seg(datum)}", 1: lambda: f"group {self.grp(datum)}",
                2: lambda: f"extern {self.ext(datum)}", 3: lambda: f"frame {datum:04x}"}[method]()

    def read_fixupp(self, r, current, wide):
        while r.more():
            b = r.byte()
            if not b & 0x80:  # thread
                method = (b >> 2) & 7
                self.threads[((b >> 6) & 1, b & 3)] = (method, self.datum(r, method)[1] if method < 4 else None)
                continue
            locat = b << 8 | r.byte()
            fixdat = r.byte()
            if fixdat & 0x80:
                frame, fdat = self.threads.get((1, (fixdat >> 4) & 3), (0, 0))
            else:
                frame, fdat = self.datum(r, (fixdat >> 4) & 7)
            if fixdat & 8:
                target, tdat = self.threads.get((0, fixdat & 3), (0, 0))
            else:
                target, tdat = self.datum(r, fixdat & 3)
            no_disp = fixdat & 4 or target >= 4
            disp = 0 if no_disp else (r.word() if not wide else r.word() | r.word() << 16)
            if current is None:
                raise Malformed("FIXUPP before any data record")
            seg, start, iterated = current
            ttext = self.target_text(target, tdat)
            if frame == 4:
                ftext = f"segment {self.seg(seg)}"
            elif frame == 5:
                ftext = ttext
            elif frame < 4:
                ftext = self.target_text(frame, fdat)
            else:
                ftext = f"frame method {frame}"
            self.fixups.append((self.seg(seg), start + (locat & 0x3FF), LOCATIONS[(locat >> 10) & 7],
                                "segment-relative" if locat & 0x4000 else "self-relative", ttext, ftext, disp,
                                "iterated" if iterated else ""))

    def normal_form(self):
        """Every compared fact as a line, sorted."""
        out = []
        for s in self.segs:
            out.append(f"segment {s['name']} class={s['cls']} overlay={s['ovl']} align={s['align']} "
                       f"combine={s['combine']} use32={s['use32']} length={s['length']:x}"
                       + (f" at={s['frame']:04x}:{s['frame_offset']:02x}" if s["frame"] is not None else ""))
        for g, members in self.grps:
            out.append(f"group {g}: {' '.join(members)}")
        for n, seg, grp, off in self.publics:
            out.append(f"public {n} {seg} group={grp} offset={off:x}")
        for n, seg, grp, off in self.locals:
            out.append(f"local {n} {seg} group={grp} offset={off:x}")
        for kind, n in self.exts:
            if kind == "extern":
                out.append(f"extern {n}")
        for n, kind, a, b in self.commons:
            out.append(f"common {n} {kind} " + (f"count={a} size={b}" if kind == "far" else f"size={a}"))
        for i, s in enumerate(self.segs, 1):
            img = self.images.get(i, b"")
            img = bytes(img).rstrip(b"\0")  # bytes no record wrote read as 0
            for k in range(0, len(img), 32):
                out.append(f"data {s['name']} {k:04x} {img[k:k + 32].hex()}")
        for f in self.fixups:
            seg, off, loc, rel, target, frame, disp, it = f
            out.append(f"fixup {seg} {off:04x} {loc} {rel} target={target} frame={frame} disp={disp:x} {it}".rstrip())
        if self.start:
            out.append(f"start {self.start[0]} +{self.start[1]:x}")
        return sorted(out)


def load(path):
    with open(path, "rb") as f:
        return Module(f.read())


def main(argv):
    if len(argv) == 3 and argv[1] == "--dump":
        print("\n".join(load(argv[2]).normal_form()))
        return 0
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    try:
        a, b = load(argv[1]).normal_form(), load(argv[2]).normal_form()
    except Malformed as e:
        print(f"malformed module: {e}", file=sys.stderr)
        return 2
    only_a = sorted(set(a) - set(b))
    only_b = sorted(set(b) - set(a))
    # A fact that occurs twice must occur twice on both sides.
    dup = sorted(x for x in set(a) & set(b) if a.count(x) != b.count(x))
    for x in only_a:
        print(f"- {x}")
    for x in only_b:
        print(f"+ {x}")
    for x in dup:
        print(f"~ {x} ({a.count(x)} against {b.count(x)})")
    return 1 if only_a or only_b or dup else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
