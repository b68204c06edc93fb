# Sourced by check-install.sh and check-package.sh. consumer_check SRC PREFIX PKGCONFIG_DIR WORK
# [CMAKE_ARGS...]: builds examples/consumer against the collection in PREFIX, with
# find_package(Zun) and with pkg-config, runs the programs, and compares the card the two builds
# paint; every picture must be a PNG. Needs only the prefix: no path into the source or build
# tree.
consumer_check() {
  local src=$1 prefix=$2 pcdir=$3 work=$4
  shift 4
  cmake -S "$src/examples/consumer" -B "$work/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" "$@" \
    >"$work/cmake.log" || { cat "$work/cmake.log"; return 1; }
  cmake --build "$work/cmake" >"$work/build.log" || { cat "$work/build.log"; return 1; }
  mkdir -p "$work/pc"
  PKG_CONFIG_PATH="$pcdir" make --no-print-directory -C "$src/examples/consumer" \
    OUT="$work/pc" CXXFLAGS="-O2 -Wall -Wextra -Werror" >"$work/pc.log" \
    || { cat "$work/pc.log"; return 1; }
  "$work/cmake/gradient-card" "$work/cmake.png" >/dev/null
  "$work/pc/gradient-card" "$work/pc.png" >/dev/null
  "$work/cmake/panel-card" "$work/panel.png" >/dev/null
  "$work/cmake/layout-card" "$work/layout.png" >/dev/null
  "$work/cmake/first-form" "$work/first-form.png" >/dev/null
  cmp "$work/cmake.png" "$work/pc.png" || { echo "the two builds painted different cards"; return 1; }
  local png
  for png in cmake.png panel.png layout.png first-form.png; do
    [ "$(head -c 8 "$work/$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] \
      || { echo "$png is not a PNG"; return 1; }
  done
}

# qt_example_check SRC PREFIX PKGCONFIG_DIR WORK: builds examples/qt against the Qt integration
# in PREFIX both ways, runs each build under Qt's offscreen platform (no display needed) with
# a click on one of its LED buttons, and compares the windows the two builds drew.
qt_example_check() {
  local src=$1 prefix=$2 pcdir=$3 work=$4 how
  cmake -S "$src/examples/qt" -B "$work/qt-cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" \
    >"$work/qt-cmake.log" || { cat "$work/qt-cmake.log"; return 1; }
  cmake --build "$work/qt-cmake" >"$work/qt-build.log" || { cat "$work/qt-build.log"; return 1; }
  mkdir -p "$work/qt-pc"
  PKG_CONFIG_PATH="$pcdir" make --no-print-directory -C "$src/examples/qt" OUT="$work/qt-pc" \
    CXXFLAGS="-O2 -Wall -Wextra -Werror" >"$work/qt-pc.log" || { cat "$work/qt-pc.log"; return 1; }
  for how in cmake pc; do
    QT_QPA_PLATFORM=offscreen "$work/qt-$how/zun-qt-example" --click Open \
      --screenshot "$work/qt-$how.png" >/dev/null 2>"$work/qt-$how-run.log" \
      || { cat "$work/qt-$how-run.log"; return 1; }
  done
  cmp "$work/qt-cmake.png" "$work/qt-pc.png" || { echo "the two Qt builds drew different windows"; return 1; }
}
