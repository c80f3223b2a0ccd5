; Communal variables near and far, and more publics than fit on one line.
        global  a1, a2, a3, a4, a5, a6
        common  _near_var 4:near
        common  _big_near 300:near
        common  _far_var 10:far
        extern  ext1, ext2

segment CODE public class=CODE
a1:     nop
a2:     nop
a3:     nop
a4:     mov     ax, [ext1]
a5:     mov     bx, ext2
a6:     ret
