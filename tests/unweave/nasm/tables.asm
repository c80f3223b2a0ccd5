; A dispatch table in data pointing into code, a string table, calls
; between two code segments, and references across segments.
        global  dispatch, _strings
        extern  _helper

segment _TEXT public class=CODE
dispatch:
        mov     bx, ax
        shl     bx, 1
        jmp     [cs:table + bx]
table:  dw      case0, case1, case2
case0:  mov     si, _strings
        jmp     short done
case1:  mov     si, _strings + 6
        call    far other
        jmp     short done
case2:  call    _helper
        xor     si, si
done:   ret

segment OTHER_TEXT public class=CODE
other:  push    ds
        mov     ax, seg _strings
        mov     ds, ax
        lea     di, [_strings + 2]
        pop     ds
        retf

segment _DATA public class=DATA
_strings: db    "first", 0, "second", 0
        dw      dispatch
        dd      0
