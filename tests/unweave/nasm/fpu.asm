; Coprocessor code with and without WAIT, and data it works on.
        global  _sqrt2, _area

segment _TEXT public class=CODE
_sqrt2: fninit
        fld1
        fadd    st0, st0
        fsqrt
        fstp    qword [result]
        fwait
        ret

_area:  push    bp
        mov     bp, sp
        fld     dword [bp+4]
        fmul    st0, st0
        fldpi
        fmulp   st1, st0
        fistp   word [iresult]
        fnstsw  ax
        pop     bp
        ret

segment _DATA public class=DATA
result: dq      0.0
iresult: dw     0
