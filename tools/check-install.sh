#!/usr/bin/env bash
# tools/check-install.sh BUILD: installs BUILD into a temporary prefix, then builds the consumer
# example against it twice, with find_package(Zun) and with pkg-config, runs the programs and
# compares their pictures. Fails on a header or dependency missing from the package. Every
# installed tool must start and answer -h, and has its manual page; the installed host finds
# the installed add-in, and the add-in the installed help once it is registered. Built shared,
# tools and programs start with no LD_LIBRARY_PATH. A program built as C++17 is stopped at once
# by <zun/zun.h>.
set -euo pipefail
build=${1:?usage: tools/check-install.sh BUILD}
src=$(cd "$(dirname "$0")/.." && pwd)
. "$src/tools/consumer-check.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/zun-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
shared=$(sed -n 's/^BUILD_SHARED_LIBS:BOOL=//p' "$build/CMakeCache.txt")
kind=static; [ "$shared" = ON ] && kind=shared
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
libdir=${libdir:-lib}
unset LD_LIBRARY_PATH

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
for f in include/zun/zun.h include/zun/Version.h "$libdir/cmake/Zun/ZunConfig.cmake" \
         "$libdir/cmake/Zun/ZunConfigVersion.cmake" "$libdir/pkgconfig/zun.pc" \
         "$libdir/zun/libzunexpert.so" share/zun/help/index.html; do
  [ -e "$prefix/$f" ] || { echo "install: $f is missing from the prefix"; exit 1; }
done
# The libraries' internals (raster loops, vector code, the window tree) stay out of the prefix.
internal=$(cd "$prefix/include" && { find zun -path '*/internal/*'; grep -rlE '\basm\b|__asm__' zun || true; } | sort -u)
[ -z "$internal" ] || { echo "install: internal headers in the prefix:"; echo "$internal"; exit 1; }
if [ $kind = shared ]; then
  for lib in platform decoration controls registry; do
    so=$prefix/$libdir/libzun_$lib.so.0
    [ -e "$so" ] || { echo "install: $libdir/libzun_$lib.so.0 is missing from the prefix"; exit 1; }
    objdump -p "$so" | grep -q "SONAME *libzun_$lib.so.0$" \
      || { echo "install: libzun_$lib has no soname libzun_$lib.so.0"; exit 1; }
  done
fi
for tool in "$src"/tools/zun-*/; do
  tool=$(basename "$tool")
  [ -x "$prefix/bin/$tool" ] || { echo "install: bin/$tool is missing from the prefix"; exit 1; }
  "$prefix/bin/$tool" --version
  "$prefix/bin/$tool" -h >"$work/help.txt" 2>&1 || { cat "$work/help.txt"; echo "install: $tool -h failed"; exit 1; }
  [ -s "$prefix/share/man/man1/$tool.1.gz" ] \
    || { echo "install: share/man/man1/$tool.1.gz is missing from the prefix"; exit 1; }
done
# The installed host finds the installed add-in by itself.
"$prefix/bin/zun-host" --list-menu >"$work/menu.txt" 2>&1 || { cat "$work/menu.txt"; exit 1; }
# Registered as the README says, the installed help is what "Zun Help..." opens.
export ZUN_REGISTRY=$work/registry.db
"$prefix/bin/zun-reg" add 'HKCU\Software\Zun\ComponentCollections\VPlinketh07' /v Help \
  /d "$prefix/share/zun/help/index.html" /f >/dev/null
printf '#!/bin/sh\necho "$@" >"%s"\n' "$work/viewed" >"$work/viewer"
chmod +x "$work/viewer"
ZUN_HELP_VIEWER=$work/viewer "$prefix/bin/zun-host" --click HelpZunComponentsItem \
  >"$work/help-run.txt" 2>&1 || { cat "$work/help-run.txt"; exit 1; }
grep -q "^file://$prefix/share/zun/help/index.html" "$work/viewed" \
  || { echo "install: the help viewer was not shown the installed help"; cat "$work/viewed"; exit 1; }

# The targets carry C++20 to a project that asks for less.
consumer_check "$src" "$prefix" "$prefix/$libdir/pkgconfig" "$work" -DCMAKE_CXX_STANDARD=17

# The wrong standard is named at once, before any of the collection's own headers is read.
printf '#include <zun/zun.h>\nint main() {}\n' >"$work/old.cpp"
if c++ -std=c++17 $(PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig" pkg-config --cflags zun) \
     -c "$work/old.cpp" -o "$work/old.o" 2>"$work/old.log"; then
  echo "install: <zun/zun.h> compiled as C++17"; exit 1
fi
[ "$(grep -c ': error:' "$work/old.log")" -eq 1 ] && grep -q 'needs C++20' "$work/old.log" \
  || { cat "$work/old.log"; echo "install: C++17 was not stopped at once with 'needs C++20'"; exit 1; }
echo "install ($kind): the package in a fresh prefix builds and runs the consumer (CMake and pkg-config)"

# With the Qt integration in the package, the Qt example builds both ways too, and both draw
# the same window.
if [ -e "$prefix/$libdir/cmake/Zun/ZunQtTargets.cmake" ]; then
  for f in "$libdir/pkgconfig/zun-qt.pc" include/zun/integrations/qt/ZunQtHost.h; do
    [ -e "$prefix/$f" ] || { echo "install: $f is missing from the prefix"; exit 1; }
  done
  if grep -q integrations "$prefix/include/zun/zun.h"; then
    echo "install: <zun/zun.h> includes the Qt integration"; exit 1
  fi
  qt_example_check "$src" "$prefix" "$prefix/$libdir/pkgconfig" "$work"
  echo "install ($kind): the Qt example builds against the package (CMake and pkg-config) and runs"
fi
