#!/usr/bin/env bash
# tools/run-benchmarks.sh PROGRAM... [-- ARGS...]: runs every benchmark program (with ARGS),
# also after one failed, and lists each row that has a target beside it, marking MISSED those
# over it: a counter "target" bounds "ratio", "target_ns" bounds "ns_per_pixel". Exits 1 when
# any program failed, naming each; a missed target is marked, not failed, as timings on a
# loaded machine vary.
set -uo pipefail
programs=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do programs+=("$1"); shift; done
[ $# -gt 0 ] && shift
[ ${#programs[@]} -gt 0 ] || { echo "usage: tools/run-benchmarks.sh PROGRAM... [-- ARGS...]" >&2; exit 2; }
marks=$(cd "$(dirname "$0")/.." && pwd)/cmake/BenchTargets.cmake
json=$(mktemp "${TMPDIR:-/tmp}/zun-bench.XXXXXX")
trap 'rm -f "$json"' EXIT
failed=()
for bench in "${programs[@]}"; do
  [ -x "$bench" ] && [ -f "$bench" ] || continue
  name=$(basename "$bench")
  : >"$json"
  "$bench" --benchmark_out="$json" --benchmark_out_format=json "$@"
  rc=$?
  if [ -s "$json" ]; then
    cmake -DJSON="$json" -DNAME="$name" -P "$marks" 2>&1 || rc=1
  fi
  [ $rc -eq 0 ] || { echo "$name: failed with status $rc"; failed+=("$name"); }
done
[ ${#failed[@]} -eq 0 ] || { echo "bench: ${#failed[@]} failed: ${failed[*]}"; exit 1; }
