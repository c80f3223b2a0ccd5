#!/usr/bin/env python3
"""Checks that the editor's folders include only the layers below them.

The order comes from docs/architecture.md, from its fenced blocks:

  ```layers     the folders of nib/, one a line, from the ground up
  ```moves      "file  destination": a file that is to move to another
                folder; includes of it (and by it) are judged as if it
                already stood at its destination
  ```pending    "file  included-header  where it goes": an upward include
                of today, allowed until the move it names is done
  ```hooks      "name  header  ...": a hook of a lower layer that the
                dispatcher's layer installs; once its header exists, the
                header must declare it

Every `#include "nib/..."` line of the sources under nib/ is read. The check
fails on an include that runs upward and is not pending, and on a line of
the lists that no longer matches the sources (a move done, an include gone),
so that the lists only shrink and stay true.

usage: tools/check_layers.py [repository root]     exit status 0 or 1
       tools/check_layers.py --upward [root]       prints every upward include
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"(nib/[^"]+)"')
SOURCE_ENDINGS = ('.h', '.cpp')


def blocks(text):
    """The fenced blocks of the document, by their info string: lists of lines."""
    found = {}
    name = None
    for line in text.splitlines():
        fence = re.match(r'^```(\w*)\s*$', line)
        if fence:
            if name is None:
                name = fence.group(1) or '-'
                found.setdefault(name, [])
            else:
                name = None
            continue
        if name is not None:
            entry = line.split('#', 1)[0].strip()
            if entry:
                found[name].append(entry)
    return found


def folder(path):
    """The nib folder of a repository path (nib/text/x.h -> text)."""
    parts = path.split('/')
    return parts[1] if len(parts) > 2 and parts[0] == 'nib' else None


def sources(root):
    for top, _, names in os.walk(os.path.join(root, 'nib')):
        for name in sorted(names):
            if name.endswith(SOURCE_ENDINGS):
                yield os.path.relpath(os.path.join(top, name), root).replace(os.sep, '/')


def includes(root):
    """(file, included path, line number) of every nib include."""
    for path in sources(root):
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if m:
                    yield path, m.group(1), number


def main(argv):
    listing = '--upward' in argv
    args = [a for a in argv if a != '--upward']
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    doc_path = os.path.join(root, 'docs', 'architecture.md')
    with open(doc_path, encoding='utf-8') as f:
        found = blocks(f.read())
    errors = []

    layers = found.get('layers', [])
    rank = {name: i for i, name in enumerate(layers)}
    if not layers:
        errors.append('docs/architecture.md has no layers block')

    moves = {}
    for entry in found.get('moves', []):
        fields = entry.split()
        if len(fields) != 2:
            errors.append('moves: not "file destination": ' + entry)
            continue
        moves[fields[0]] = fields[1]

    pending = {}
    for entry in found.get('pending', []):
        fields = entry.split(None, 2)
        if len(fields) < 3:
            errors.append('pending: not "file header where": ' + entry)
            continue
        pending[(fields[0], fields[1])] = fields[2]

    def layer_of(path):
        name = folder(moves.get(path, path))
        if name not in rank:
            errors.append(path + ': folder nib/%s is not in the layers block' % name)
            return None
        return rank[name]

    upward = set()
    for path, included, number in includes(root):
        if folder(path) is None:
            continue
        here, there = layer_of(path), layer_of(included)
        if here is None or there is None or there <= here:
            continue
        upward.add((path, included))
        if listing:
            print('%s  %s' % (path, included))
        elif (path, included) not in pending:
            errors.append('%s:%d includes %s, a layer above it (%s over %s); call down, or up through a hook'
                          % (path, number, included, layers[there], layers[here]))

    for (path, included) in sorted(set(pending) - upward):
        errors.append('pending: %s no longer includes %s upward: drop the line' % (path, included))
    for path, destination in sorted(moves.items()):
        if not os.path.exists(os.path.join(root, path)):
            errors.append('moves: %s is gone (moved to %s?): drop the line' % (path, destination))

    for entry in found.get('hooks', []):
        fields = entry.split()
        if len(fields) < 2:
            errors.append('hooks: not "name header ...": ' + entry)
            continue
        name, header = fields[0], fields[1]
        if folder(header) not in rank:
            errors.append('hooks: %s is declared outside the layers: %s' % (name, header))
        full = os.path.join(root, header)
        if os.path.exists(full):
            with open(full, encoding='utf-8', errors='replace') as f:
                if not re.search(r'\b%s\b' % re.escape(name), f.read()):
                    errors.append('hooks: %s does not declare %s' % (header, name))

    if listing:
        return 0
    for e in errors:
        print('check_layers: ' + e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
