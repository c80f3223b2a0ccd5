; Segment attributes: alignment, combination and absolute segments.
segment bios absolute=0x40
        resb    0x17
kbflag: resb    1

segment stk stack class=STACK align=16
        resb    256

segment ovl common class=DATA align=256
        dw      1, 2, 3

segment prv private class=FAR_DATA align=4
        db      0

segment CODE public class=CODE
start:  mov     ax, bios
        mov     es, ax
        mov     al, [es:kbflag]
        ret
