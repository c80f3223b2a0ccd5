#!/usr/bin/env python3
"""Differential test of the 8086/8087 decoder against objdump.

Generates assembly covering every 8086 and 8087 instruction form (and the
80186 PUSHA, POPA and PUSH immediate), assembles it with NASM twice (an OMF
object for unweave, raw bytes for objdump), and compares instruction by
instruction: boundaries, mnemonics, register operands and numbers.

Where this converter's output differs from objdump's by design, the
difference is written down in the tables below; nothing is skipped silently.

usage: differential.py decode_dump-exe
"""
import os
import re
import subprocess
import sys
import tempfile

# ---------------------------------------------------------------- the code

REG8 = ["al", "cl", "dl", "bl", "ah", "ch", "dh", "bh"]
REG16 = ["ax", "cx", "dx", "bx", "sp", "bp", "si", "di"]
SREG = ["es", "cs", "ss", "ds"]
# Every r/m with every mod: no displacement, byte (positive and negative), word.
BASES = ["bx+si", "bx+di", "bp+si", "bp+di", "si", "di", "bp", "bx"]
MEMS = ["[0x1234]", "[0x7]"]
for base in BASES:
    if base != "bp":
        MEMS.append(f"[{base}]")
    MEMS += [f"[{base}+5]", f"[{base}-2]", f"[{base}+0x100]", f"[{base}-0x8000]", f"[{base}+0]" if base == "bp" else f"[{base}+0x7f]"]
MEM_FEW = ["[bx+si]", "[bp-4]", "[di+0x1234]", "[0x100]"]


def forms():
    out = []
    row = ["add", "or", "adc", "sbb", "and", "sub", "xor", "cmp"]
    for op in row:
        out += [f"{op} al, bl", f"{op} ax, bx", f"{op} al, 5", f"{op} ax, 0x1234", f"{op} ax, 7",
                f"{op} bl, 7", f"{op} bx, 0x1234", f"{op} bx, byte -3", f"{op} bx, byte 5"]
        for m in MEM_FEW:
            out += [f"{op} {m}, al", f"{op} {m}, cx", f"{op} dl, {m}", f"{op} si, {m}",
                    f"{op} byte {m}, 0x12", f"{op} word {m}, 0x1234", f"{op} word {m}, byte -1"]
    for m in MEMS:
        out += [f"mov ax, {m}", f"mov {m}, bl"]
    for r in REG16:
        out += [f"inc {r}", f"dec {r}", f"push {r}", f"pop {r}", f"mov {r}, 0x{0x1111 * (REG16.index(r) + 1):04x}",
                f"xchg ax, {r}" if r != "ax" else "nop", f"mov {r}, ax", f"mov ax, {r}"]
    for r in REG8:
        out += [f"mov {r}, 0x42", f"mov {r}, cl", f"xchg {r}, [bx]"]
    for s in SREG:
        out += [f"push {s}", f"mov {s}, ax" if s != "cs" else "mov ax, cs", f"mov [bx+2], {s}"]
        if s != "cs":
            out.append(f"pop {s}")
    out += ["mov [0x1234], al", "mov [0x1234], ax", "mov al, [0x10]", "mov ax, [0x10]",
            "mov byte [bx], 5", "mov word [bp+2], 0x1234", "lea bx, [bp+si+4]", "lea di, [0x100]",
            "les bx, [0x100]", "lds si, [bp+6]", "test al, bl", "test [bx], cx", "test al, 0x0a",
            "test ax, 0x1000", "test byte [bx], 1", "test word [0x1234], 0x5678", "xchg cx, [0x200]",
            "pop word [0x100]", "pop word [bx+si]", "push word [0x200]", "push word [bp-2]"]
    for op in ["daa", "das", "aaa", "aas", "aam", "aad", "cbw", "cwd", "pushf", "popf", "sahf", "lahf",
               "movsb", "movsw", "cmpsb", "cmpsw", "stosb", "stosw", "lodsb", "lodsw", "scasb", "scasw",
               "xlatb", "hlt", "cmc", "clc", "stc", "cli", "sti", "cld", "std", "into", "iret", "ret",
               "retf", "int3", "nop", "pusha", "popa", "wait"]:
        out.append(op)
    out += ["rep movsb", "rep stosw", "repe cmpsb", "repne scasw", "lock inc word [bx]",
            "ret 4", "retf 6", "int 0x21", "push word 0x100", "push byte -1",
            "in al, 0x60", "in ax, 0x40", "out 0x20, al", "out 0x42, ax",
            "in al, dx", "in ax, dx", "out dx, al", "out dx, ax"]
    for op in ["rol", "ror", "rcl", "rcr", "shl", "shr", "sar"]:
        out += [f"{op} al, 1", f"{op} bx, 1", f"{op} byte [bx], cl", f"{op} word [bp+4], 1", f"{op} dx, cl"]
    for op in ["not", "neg", "mul", "imul", "div", "idiv"]:
        out += [f"{op} bl", f"{op} cx", f"{op} byte [bx+2]", f"{op} word [0x1234]"]
    out += ["inc byte [bx]", "dec word [bp-2]", "inc al", "dec bl",
            "call bx", "call [bx+si]", "call far [0x100]", "jmp bx", "jmp [0x200]", "jmp far [bx]",
            "mov ax, es:[bx]", "mov [cs:0x100], al", "mov ss:[bp+si], cx", "add es:[di+5], ax"]
    # Branches: every condition, the loops, near and far calls and jumps,
    # back to a label before them and forward to one after them.
    conditions = ["o", "no", "b", "ae", "e", "ne", "be", "a", "s", "ns", "p", "np", "l", "ge", "le", "g"]
    out.append("back_target: nop")
    for cc in conditions:
        out.append(f"j{cc} back_target")
    out += ["loopne back_target", "loope back_target", "loop back_target", "jcxz back_target",
            "jmp short back_target", "call back_target", "jmp near back_target"]
    for cc in conditions[:4]:
        out.append(f"j{cc} fwd_target")
    out += ["jmp short fwd_target", "call fwd_target", "fwd_target: nop",
            "call 0x1234:0x5678", "jmp 0x1000:0x0010"]
    # The coprocessor.
    arith = ["fadd", "fmul", "fcom", "fcomp", "fsub", "fsubr", "fdiv", "fdivr"]
    for op in arith:
        out += [f"{op} dword [bx]", f"{op} qword [bp+8]", f"fi{op[1:]} dword [0x100]", f"fi{op[1:]} word [si]"]
        if op in ("fcom", "fcomp"):
            out += [f"{op} st2"]
        else:
            out += [f"{op} st0, st3", f"{op} st3, st0", f"{op}p st2, st0"]
    out += ["fcompp", "fld dword [bx]", "fld qword [0x100]", "fld tword [bp+2]", "fld st1",
            "fst dword [bx]", "fst qword [di]", "fst st2", "fstp dword [bx]", "fstp qword [bx]",
            "fstp tword [0x200]", "fstp st3", "fild word [bx]", "fild dword [bx]", "fild qword [bx]",
            "fist word [bx]", "fist dword [bx]", "fistp word [bx]", "fistp dword [bx]", "fistp qword [bx]",
            "fbld tword [bx]", "fbstp tword [bx]", "fxch st1", "ffree st4", "fnop",
            "fldenv [bx]", "fldcw [0x100]", "fnstenv [bx]", "fnstcw [bx]", "frstor [bx]", "fnsave [bx]",
            "fnstsw [bx]", "fnstsw ax", "fneni", "fndisi", "fnclex", "fninit",
            "fchs", "fabs", "ftst", "fxam", "fld1", "fldl2t", "fldl2e", "fldpi", "fldlg2", "fldln2", "fldz",
            "f2xm1", "fyl2x", "fptan", "fpatan", "fxtract", "fprem1", "fdecstp", "fincstp", "fprem",
            "fyl2xp1", "fsqrt", "fsincos", "frndint", "fscale", "fsin", "fcos",
            # with WAIT: one instruction on our side as on objdump's
            "finit", "fclex", "fstsw [bx]", "fstcw [0x100]", "fsave [bx]", "fstenv [bx]"]
    return out

# ---------------------------------------------------------------- parsing

LABEL_TARGET = re.compile(r"^L([0-9A-F]+)$")
OUR_NUMBER = re.compile(r"^(0[0-9A-F]+h|[0-9])$")


def our_numbers_and_regs(operands):
    regs, nums = [], []
    for tok in re.split(r"[,\[\]+\s]+", operands):
        tok = tok.strip().lstrip("-")
        if not tok or tok in ("ptr", "float", "long", "qword", "word", "tempreal", "long64"):
            continue
        if LABEL_TARGET.match(tok):
            nums.append(int(LABEL_TARGET.match(tok).group(1), 16))
        elif OUR_NUMBER.match(tok):
            nums.append(int(tok[:-1], 16) if tok.endswith("h") else int(tok))
        else:
            regs.append(normal_reg(tok))
    return regs, nums


def normal_reg(r):
    r = r.lower()
    m = re.match(r"^st\(?(\d)\)?$", r)
    if m:
        return f"st({m.group(1)})"
    return "st(0)" if r == "st" else r


def split_displacement(operands):
    # "-2[BP]" -> "-2 [BP]" so that the number and the bracket split apart
    return re.sub(r"(0[0-9A-F]+h|\d)\[", r"\1 [", operands)


def theirs_numbers_and_regs(operands):
    regs, nums = [], []
    operands = re.sub(r"\b(BYTE|WORD|DWORD|QWORD|TBYTE|FWORD) PTR\b", "", operands)
    operands = re.sub(r"\bds:(?=0x)", "", operands)  # objdump's way of writing a direct address
    for tok in re.split(r"[,\[\]+\-:\s*]+", operands):
        tok = tok.strip()
        if not tok:
            continue
        if re.match(r"^0x[0-9a-f]+$", tok):
            nums.append(int(tok, 16))
        elif re.match(r"^[0-9]+$", tok):
            nums.append(int(tok))
        else:
            regs.append(normal_reg(tok))
    return regs, nums

# ------------------------------------------------------ documented differences

# Our mnemonic -> objdump's, where the names differ.
MNEMONICS = {
    "calln": "call", "callf": "call", "jmpf": "jmp", "jmp short": "jmp",
    "movsb": "movs", "movsw": "movs", "cmpsb": "cmps", "cmpsw": "cmps", "stosb": "stos",
    "stosw": "stos", "lodsb": "lods", "lodsw": "lods", "scasb": "scas", "scasw": "scas",
    "wait": "fwait", "loopne": "loopne", "loope": "loope",
}
# Coprocessor mnemonics are kept in their no-wait form ("fnadd"); objdump writes
# "fadd" for instructions that have no wait form and "fnstsw" for those that do.
FPU_NO_WAIT_FORMS = {"fninit", "fnclex", "fnstsw", "fnstcw", "fnstenv", "fnsave", "fneni", "fndisi"}
# Loads, stores and arithmetic share one name for all operand types; the size
# word tells them apart. objdump's names, by (our name, opcode, reg field):
FPU_BY_OPCODE = {
    ("fnld", 0xDB, 0): "fild", ("fnst", 0xDB, 2): "fist", ("fnstp", 0xDB, 3): "fistp",
    ("fnld", 0xDF, 0): "fild", ("fnst", 0xDF, 2): "fist", ("fnstp", 0xDF, 3): "fistp",
    ("fnld", 0xDB, 5): "fld", ("fnstp", 0xDB, 7): "fstp", ("fnild", 0xDF, 5): "fild",
    ("fnistp", 0xDF, 7): "fistp", ("fnbst", 0xDF, 6): "fbstp",
}
FPU_INTEGER_ARITH = {0xDA, 0xDE}  # memory forms: fiadd, fimul, ...
# DC register forms take their names from the same table as D8, so the
# reversed subtractions and divisions read the other way round from objdump's.
FPU_DC_REGISTER_NAMES = {"fnsub": "fsubr", "fnsubr": "fsub", "fndiv": "fdivr", "fndivr": "fdiv"}
# Mnemonics objdump writes with operands that are implicit in ours.
IMPLICIT_OPERANDS = {"movs", "cmps", "stos", "lods", "scas", "xlat", "aam", "aad"}
# Instructions whose operand texts differ by design.
OPERAND_DIFFERENCES = {
    # the far target text shows the offset only, as a label or a symbol
    "far direct": lambda ours, theirs: ours[1] == theirs[1][1:],
    # D8 D9 (fcomp st(1)) is written without its operand
    "fncomp": lambda ours, theirs: ours == ([], []),
    # int 3 is "int 3" here, "int3" there
    "int3": lambda ours, theirs: ours == ([], [3]),
}
# Prefixes have lines of their own here; objdump writes them with the next
# instruction, a segment override inside its memory operand.
PREFIXES = {"seg", "rep", "repne", "lock"}
REP_NAMES = {"rep": {"rep", "repz"}, "repne": {"repnz", "repne"}, "lock": {"lock"}}


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, capture_output=True, text=True, **kw).stdout


def main():
    dump = os.path.realpath(sys.argv[1])
    work = tempfile.mkdtemp()
    src = os.path.join(work, "forms.asm")
    lines = forms()
    with open(src, "w") as f:
        f.write("bits 16\nsegment _TEXT public class=CODE\n")
        for l in lines:
            f.write(l + "\n" if l.endswith(": nop") else f"        {l}\n")
    binsrc = os.path.join(work, "forms_bin.asm")
    with open(binsrc, "w") as f:
        f.write("bits 16\norg 0\n")
        for l in lines:
            f.write(l + "\n" if l.endswith(": nop") else f"        {l}\n")
    run(["nasm", "-f", "obj", "-o", os.path.join(work, "forms.obj"), src])
    run(["nasm", "-f", "bin", "-o", os.path.join(work, "forms.bin"), binsrc])
    code = open(os.path.join(work, "forms.bin"), "rb").read()

    ours = []
    for line in run([dump, os.path.join(work, "forms.obj")]).splitlines():
        seg, off, length, text = line.split(" ", 3)
        ours.append((int(off, 16), int(length), text))
    theirs = []
    for line in run(["objdump", "-D", "-b", "binary", "-m", "i8086", "-M", "intel",
                     os.path.join(work, "forms.bin")]).splitlines():
        m = re.match(r"^\s*([0-9a-f]+):\t([0-9a-f ]+?)\s*\t(.*)$", line)
        if m:
            text = m.group(3).replace("(8087 only)", "").strip()  # fneni, fndisi
            theirs.append((int(m.group(1), 16), len(m.group(2).split()), text))

    # Join prefixes to the instruction they precede, as objdump shows them.
    merged, pending = [], []
    for off, length, text in ours:
        mn = text.split("\t")[0]
        if mn in PREFIXES:
            pending.append((off, length, text))
            continue
        if pending:
            off = pending[0][0]
            length += sum(p[1] for p in pending)
        merged.append((off, length, text, pending))
        pending = []

    failures = []
    if len(merged) != len(theirs):
        failures.append(f"instruction count: ours {len(merged)}, objdump {len(theirs)}")
    checked = 0
    for (off, length, text, prefixes), (toff, tlen, ttext) in zip(merged, theirs):
        where = f"{off:04x} {code[off:off + length].hex(' ')}: ours '{text}' objdump '{ttext}'"
        if (off, length) != (toff, tlen):
            failures.append("boundary " + where)
            break  # everything after is out of step
        op = code[off + sum(p[1] for p in prefixes)]
        reg = (code[off + sum(p[1] for p in prefixes) + 1] >> 3) & 7 if length > 1 else 0
        parts = text.split("\t")
        mn, operands = parts[0], parts[1] if len(parts) > 1 else ""
        tparts = ttext.split(None, 1)
        tmn, toperands = tparts[0], tparts[1] if len(tparts) > 1 else ""
        # objdump names the prefixes first
        for p_off, p_len, p_text in prefixes:
            pname = p_text.split("\t")[0]
            if pname == "seg":
                continue
            if tmn not in REP_NAMES[pname]:
                failures.append("prefix " + where)
            tparts = toperands.split(None, 1)
            tmn, toperands = tparts[0], tparts[1] if len(tparts) > 1 else ""
        # mnemonics
        if mn.startswith("fn") or (mn.startswith("f") and op in range(0xD8, 0xE0)) or op == 0x9B and mn != "wait":
            key = (mn, op, reg)
            if key in FPU_BY_OPCODE:
                expect = FPU_BY_OPCODE[key]
            elif op in FPU_INTEGER_ARITH and (code[off + 1] >> 6) != 3 and mn.startswith("fn"):
                expect = "fi" + mn[2:]
            elif op == 0xDC and (code[off + 1] >> 6) == 3 and mn in FPU_DC_REGISTER_NAMES:
                expect = FPU_DC_REGISTER_NAMES[mn]
            elif mn in FPU_NO_WAIT_FORMS:
                expect = mn
            elif mn.startswith("fn"):
                expect = "f" + mn[2:]
            else:
                expect = mn
            if mn == "fnnop":
                expect = "fnop"
            if expect == "fbst":
                expect = "fbstp"
            expect = {expect}
        else:
            expect = {MNEMONICS.get(mn, mn)}
            if mn == "int" and operands == "3":
                expect = {"int3"}
        if tmn not in expect:
            failures.append(f"mnemonic {where} (expected {sorted(expect)})")
            continue
        # operands
        if tmn in IMPLICIT_OPERANDS:
            checked += 1
            continue
        o = our_numbers_and_regs(split_displacement(operands))
        t = theirs_numbers_and_regs(toperands)
        # a segment override shows inside objdump's operand
        for p_off, p_len, p_text in prefixes:
            if p_text.startswith("seg"):
                o[0].append(p_text.split("\t")[1].lower())
        if op in (0x9A, 0xEA):
            ok = OPERAND_DIFFERENCES["far direct"](o, t)
        elif mn == "fncomp" and op == 0xD8 and code[off + 1] == 0xD9:
            ok = OPERAND_DIFFERENCES["fncomp"](o, t)
        elif tmn == "int3":
            ok = OPERAND_DIFFERENCES["int3"](o, t)
        else:
            ok = sorted(o[0]) == sorted(t[0]) and sorted(o[1]) == sorted(t[1])
        if not ok:
            failures.append(f"operands {where}: ours {o}, objdump {t}")
            continue
        checked += 1

    for f in failures:
        print("FAIL", f)
    print(f"{checked} of {len(merged)} instructions agree with objdump ({len(lines)} source lines)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
