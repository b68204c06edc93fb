#!/usr/bin/env bash
# The main job for now: render the example drawing cases into PNG files.
set -euo pipefail
build=${1:-build}
out=out/demo
mkdir -p "$out"
for cases in examples/*.cases; do
  "$build/bin/zun-paint" "$cases" "$out"
done
echo "Pictures are in $(cd "$out" && pwd)"
