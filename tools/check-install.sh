#!/usr/bin/env bash
# tools/check-install.sh BUILD: installs BUILD into a temporary prefix, then builds the consumer
# example against it twice, with find_package(Zun) and with pkg-config, runs the programs and
# compares their pictures. Fails on a header or dependency missing from the package.
set -euo pipefail
build=${1:?usage: tools/check-install.sh BUILD}
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zun-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
for f in include/zun/zun.h include/zun/Version.h lib/cmake/Zun/ZunConfig.cmake \
         lib/cmake/Zun/ZunConfigVersion.cmake lib/pkgconfig/zun.pc lib/zun/libzunexpert.so \
         lib/zun/help/index.html; do
  [ -e "$prefix/$f" ] || { echo "install: $f is missing from the prefix"; exit 1; }
done
for tool in "$src"/tools/zun-*/; do
  tool=$(basename "$tool")
  [ -x "$prefix/bin/$tool" ] || { echo "install: bin/$tool is missing from the prefix"; exit 1; }
  "$prefix/bin/$tool" --version
done
# The installed host finds the installed add-in by itself.
"$prefix/bin/zun-host" --list-menu >"$work/menu.txt" 2>&1 || { cat "$work/menu.txt"; exit 1; }

# build_both EXAMPLE CMAKE_DIR PC_DIR: the example folder built against the prefix into
# CMAKE_DIR with find_package(Zun) and into PC_DIR with its pkg-config Makefile. Only the
# prefix: no path into the source or build tree may be needed.
build_both() {
  cmake -S "$src/examples/$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" >"$2.log" \
    || { cat "$2.log"; exit 1; }
  cmake --build "$2"
  mkdir -p "$3"
  PKG_CONFIG_PATH="$prefix/lib/pkgconfig" make --no-print-directory -C "$src/examples/$1" \
    OUT="$3" CXXFLAGS="-O2 -Wall -Wextra -Werror"
}
build_both consumer "$work/cmake" "$work/pc"

"$work/cmake/gradient-card" "$work/cmake.png" >/dev/null
# Built shared, the libraries are found as any in a private prefix would be.
LD_LIBRARY_PATH="$prefix/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
  "$work/pc/gradient-card" "$work/pc.png" >/dev/null
"$work/cmake/panel-card" "$work/panel.png" >/dev/null
"$work/cmake/layout-card" "$work/layout.png" >/dev/null
cmp "$work/cmake.png" "$work/pc.png" || { echo "the two builds painted different cards"; exit 1; }
for png in cmake.png panel.png layout.png; do
  [ "$(head -c 8 "$work/$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] \
    || { echo "$png is not a PNG"; exit 1; }
done
echo "install: the package in a fresh prefix builds and runs the consumer (CMake and pkg-config)"

# With the Qt integration in the package, the Qt example builds both ways too, and both draw
# the same window (Qt's offscreen platform: no display needed).
if [ -e "$prefix/lib/cmake/Zun/ZunQtTargets.cmake" ]; then
  for f in lib/pkgconfig/zun-qt.pc include/zun/integrations/qt/ZunQtHost.h; do
    [ -e "$prefix/$f" ] || { echo "install: $f is missing from the prefix"; exit 1; }
  done
  grep -q integrations "$prefix/include/zun/zun.h" && { echo "install: zun/zun.h needs Qt"; exit 1; }
  build_both qt "$work/qt-cmake" "$work/qt-pc"
  for how in cmake pc; do
    LD_LIBRARY_PATH="$prefix/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" QT_QPA_PLATFORM=offscreen \
      "$work/qt-$how/zun-qt-example" --click Open --screenshot "$work/qt-$how.png" \
      >/dev/null 2>"$work/qt-$how.log" || { cat "$work/qt-$how.log"; exit 1; }
  done
  cmp "$work/qt-cmake.png" "$work/qt-pc.png" || { echo "the two Qt builds drew different windows"; exit 1; }
  echo "install: the Qt example builds against the package (CMake and pkg-config) and runs"
fi
