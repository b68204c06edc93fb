#!/usr/bin/env bash
# The main job for now: render the example drawing cases into PNG files, then load the add-in
# into the substitute host, show the menu it extends and choose its About entry.
set -euo pipefail
build=${1:-build}
out=out/demo
mkdir -p "$out"
for cases in examples/*.cases; do
  "$build/bin/zun-paint" "$cases" "$out"
done
echo "Pictures are in $(cd "$out" && pwd)"
echo
echo "\$ zun-host --list-menu"
"$build/bin/zun-host" --list-menu 2>&1
echo
echo "\$ zun-host --click AboutZunComponentsItem --snapshot $out/about-dialog.png"
"$build/bin/zun-host" --click AboutZunComponentsItem --snapshot "$out/about-dialog.png" 2>&1
echo "The About dialog as shown: $(cd "$out" && pwd)/about-dialog.png"
