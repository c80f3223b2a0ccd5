#!/usr/bin/env bash
# Assembles each tests/unweave/nasm/*.asm with NASM (OMF with line numbers),
# converts it with the assembly source interleaved, and compares the listing
# with the .lst beside it. With --update it rewrites the .lst files instead,
# so an intended change of output is reviewed as a diff.
# usage: golden.sh unweave-exe [--update]
set -euo pipefail
exe=$(realpath "$1")
update=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v nasm >/dev/null || { echo "nasm is missing (tools/setup.sh installs it)" >&2; exit 1; }
failed=0
for src in "$here"/nasm/*.asm; do
  name=$(basename "$src" .asm)
  cp "$src" "$work/"
  (cd "$work" && nasm -f obj -g "$name.asm" -o "$name.obj")
  # The module names its source (THEADR), so the source is found beside it.
  set +e
  (cd "$work" && "$exe" "$name.obj" > "$name.out" 2> "$name.err")
  status=$?
  set -e
  { echo "exit status $status"; echo "standard error:"; cat "$work/$name.err"; } >> "$work/$name.out"
  if [ "$update" = "--update" ]; then
    cp "$work/$name.out" "$here/nasm/$name.lst"
  elif ! diff -u "$here/nasm/$name.lst" "$work/$name.out"; then
    echo "golden: $name.lst differs" >&2
    failed=1
  fi
done
exit $failed
