#!/usr/bin/env python3
"""tools/check_layers.py on small trees: it passes a tree that calls down,
and fails on an upward include that is not pending, on a pending line or a
move that no longer matches the sources, and on a hook its header lacks."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'check_layers.py')

DOC = '''# Layers
```layers
low
high   # above low
```
```moves
%s
```
```pending
%s
```
```hooks
%s
```
'''


def run(files, moves='', pending='', hooks=''):
    """The check's status and its messages on a tree of `files` (path: text)."""
    with tempfile.TemporaryDirectory() as root:
        files = dict(files)
        files['docs/architecture.md'] = DOC % (moves, pending, hooks)
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w') as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
        return done.returncode, done.stderr


DOWN = {'nib/low/a.h': '#pragma once\n', 'nib/high/b.cpp': '#include "nib/low/a.h"\n'}
UP = dict(DOWN, **{'nib/low/a.cpp': '#include <vector>\n  #  include "nib/high/b.h"\n', 'nib/high/b.h': ''})

CASES = [
    # (what, files, moves, pending, hooks, status, message)
    ('calls down', DOWN, '', '', '', 0, ''),
    ('an upward include', UP, '', '', '', 1, 'nib/low/a.cpp:2 includes nib/high/b.h'),
    ('a pending upward include', UP, '', 'nib/low/a.cpp nib/high/b.h  b.h moves down', '', 0, ''),
    ('a pending line that is done', DOWN, '', 'nib/low/a.cpp nib/high/b.h  moved', '', 1, 'drop the line'),
    ('a header counted at its destination', UP, 'nib/high/b.h nib/low/b.h', '', '', 0, ''),
    ('a source counted at its destination', UP, 'nib/low/a.cpp nib/high/a.cpp', '', '', 0, ''),
    ('a header bound upward', dict(DOWN, **{'nib/low/c.cpp': '#include "nib/low/a.h"\n'}),
     'nib/low/a.h nib/high/a.h', '', '', 1, 'nib/low/c.cpp:1 includes nib/low/a.h'),
    ('a move that is done', DOWN, 'nib/low/gone.h nib/high/gone.h', '', '', 1, 'gone'),
    ('a folder outside the layers', dict(DOWN, **{'nib/other/c.cpp': '#include "nib/low/a.h"\n'}), '', '', '',
     1, 'nib/other'),
    ('a hook still to come', DOWN, '', '', 'run_command nib/low/hooks.h', 0, ''),
    ('a hook its header declares', dict(DOWN, **{'nib/low/hooks.h': 'extern int (*run_command)(int);\n'}), '', '',
     'run_command nib/low/hooks.h', 0, ''),
    ('a hook its header lacks', dict(DOWN, **{'nib/low/hooks.h': 'int run_commands;\n'}), '', '',
     'run_command nib/low/hooks.h', 1, 'does not declare run_command'),
]

failed = 0
for what, files, moves, pending, hooks, status, message in CASES:
    got, err = run(files, moves, pending, hooks)
    if got != status or message not in err:
        failed += 1
        print('FAIL %s: status %d, wanted %d; %s' % (what, got, status, err.strip()))
print('%d of %d cases failed' % (failed, len(CASES)))
sys.exit(1 if failed else 0)
