#!/usr/bin/env bash
# Runs every fuzz target of a NIB_FUZZ build for a bounded time from its seed
# corpus; any finding fails the run and leaves the crashing input in fuzz-out/.
# usage: tests/run_fuzz.sh build-dir seconds
#        tests/run_fuzz.sh --list      (the fuzz targets, for building them)
set -euo pipefail
targets="unweave_fuzz term_keys_fuzz text_store_fuzz macro_file_fuzz help_page_fuzz"
if [ "${1:-}" = "--list" ]; then echo "$targets"; exit 0; fi
build=$1
seconds=${2:-60}
top=$(cd "$(dirname "$0")/.." && pwd)
out=$top/fuzz-out
mkdir -p "$out"
status=0
for name_fuzz in $targets; do
  target=$build/bin/$name_fuzz
  name=$(basename "$target" _fuzz)
  seeds=$top/tests/fuzz/corpus/$name
  work=$out/$name
  mkdir -p "$work"
  echo "fuzz: $name for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
       "$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$out/$name-" -print_final_stats=1 "$work" "$seeds" > "$out/$name.log" 2>&1; then
    echo "fuzz: $name found a fault; see $out/$name.log" >&2
    tail -n 40 "$out/$name.log" >&2
    status=1
  else
    grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$out/$name.log" || true
  fi
done
exit $status
