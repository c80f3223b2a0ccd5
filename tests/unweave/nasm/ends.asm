; Symbols just past a segment's bytes (end markers) and at the start of a
; segment without data: each is written where it stands, so every name the
; listing uses is defined.
        global  code_end, data_end, bss_start

segment _TEXT public class=CODE
        mov     si, data_end
        mov     di, bss_start
        jmp     code_end
code_end:

segment _DATA public class=DATA
table:  dw      1, 2, 3
data_end:

segment _BSS public class=BSS
bss_start:
        resb    16
