; A small program: code, initialised data, uninitialised data in a group,
; external calls and public symbols.
        extern  _puts, _exit
        global  _main, _msg, _ptr, _farptr, _seg, _count

segment _TEXT public class=CODE align=1 use16
_main:  push    bp
        mov     bp, sp
        mov     ax, _msg
        push    ax
        call    _puts
        add     sp, 2
        mov     ax, [_count]
        inc     word [_count]
        cmp     ax, 10
        jb      again
        mov     ax, seg _msg
        mov     ds, ax
again:  call    far _exit
        pop     bp
        ret

segment _DATA public class=DATA align=2
_msg:   db      "hello, world", 0
        align   2
_ptr:   dw      _msg
_farptr: dd     _main
_seg:   dw      seg _main
_count: dw      0

segment _BSS public class=BSS align=2
buffer: resb    64

group DGROUP _DATA _BSS
