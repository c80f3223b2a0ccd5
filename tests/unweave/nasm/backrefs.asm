; Words and far branches that name a place without a symbol, before and
; after the place and in other segments: every label they name is written.
segment CODE public class=CODE
back:   nop
        mov     bx, back
        mov     si, fwd
        call    far here
        jmp     far other
        call    CODE2:there
here:   retf
        mov     ax, here
fwd:    ret

segment CODE2 public class=CODE
        nop
other:  retf
there:  retf

segment DATA public class=DATA
dat:    dw      1
        dw      dat
        dw      back
        dw      fwd2
fwd2:   db      0
