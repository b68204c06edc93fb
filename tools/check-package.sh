#!/usr/bin/env bash
# tools/check-package.sh BUILD: makes the Debian packages of the shared build BUILD, has lintian
# check them (errors fail, warnings are listed), unpacks them into a temporary root with
# dpkg-deb -x, and builds the consumer example against that root (CMake and pkg-config) and
# runs it, and every packaged tool's -h. The packages carry no run paths: in the root, as in
# any folder the loader does not search, the libraries are found through LD_LIBRARY_PATH.
set -euo pipefail
build=${1:?usage: tools/check-package.sh BUILD}
src=$(cd "$(dirname "$0")/.." && pwd)
. "$src/tools/consumer-check.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/zun-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
root=$work/root

rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB) >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
debs=("$build"/*.deb)
for want in libzun0 libzun-dev zun-tools zun-addin; do
  ls "$build/${want}_"*.deb >/dev/null 2>&1 || { echo "package: $want was not built"; exit 1; }
done
# lintian refuses nothing as root, but says so on every run.
lintian --tag-display-limit 0 "${debs[@]}" >"$work/lintian.log" 2>&1 || true
grep -v 'running with root privileges' "$work/lintian.log" || true
if grep -q '^E:' "$work/lintian.log"; then echo "package: lintian reports errors"; exit 1; fi

for d in "${debs[@]}"; do dpkg-deb -x "$d" "$root"; done
usr=$root/usr
export LD_LIBRARY_PATH=$usr/lib
[ -e "$usr/lib/libzun_platform.so.0" ] || { echo "package: no libzun_platform.so.0"; exit 1; }
for tool in "$src"/tools/zun-*/; do
  tool=$(basename "$tool")
  "$usr/bin/$tool" -h >"$work/help.txt" 2>&1 || { cat "$work/help.txt"; echo "package: $tool -h failed"; exit 1; }
  [ -s "$usr/share/man/man1/$tool.1.gz" ] || { echo "package: no manual page for $tool"; exit 1; }
done

consumer_check "$src" "$usr" "$usr/lib/pkgconfig" "$work"
# Built with Qt, its two packages hold the Qt integration, and the Qt example builds against them.
if ls "$build"/libzun_qt.so* >/dev/null 2>&1; then
  for want in libzun-qt0 libzun-qt-dev; do
    ls "$build/${want}_"*.deb >/dev/null 2>&1 || { echo "package: $want was not built"; exit 1; }
  done
  qt_example_check "$src" "$usr" "$usr/lib/pkgconfig" "$work"
  echo "package: the Qt example builds and runs against libzun-qt0 and libzun-qt-dev"
fi
echo "package: ${#debs[@]} packages, no lintian errors; the consumer builds and runs against them"
