#!/usr/bin/env bash
# The main job for now: render the example drawing cases into PNG files, then load the add-in
# into the substitute host, show the menu it extends, choose its Help and About entries and
# click the About page's picture, which opens the help.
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

# The help, registered in a registry store of the demo's own (never the user's), opened by
# "Zun Help..." and by a click on the About page's picture.
help_dir=$(cd "$build/help" && pwd)
ln -sfn "$help_dir" "$out/help"
export ZUN_REGISTRY="$PWD/$out/registry.db"
# A fresh store each run: the database and whatever SQLite keeps beside it.
rm -f "$ZUN_REGISTRY" "$ZUN_REGISTRY-wal" "$ZUN_REGISTRY-shm" "$ZUN_REGISTRY-journal"
export ZUN_HELP_VIEWER="${ZUN_HELP_VIEWER:-$PWD/tools/demo-viewer.sh}"
echo "\$ zun-reg add 'HKCU\\Software\\Zun\\ComponentCollections\\VPlinketh07' /v Help /d $help_dir/index.html /f"
"$build/bin/zun-reg" add 'HKCU\Software\Zun\ComponentCollections\VPlinketh07' /v Help \
  /d "$help_dir/index.html" /f
echo
echo "\$ zun-host --click HelpZunComponentsItem --click AboutZunComponentsItem --dialog-click Image2 --snapshot $out/about-dialog.png"
"$build/bin/zun-host" --click HelpZunComponentsItem --click AboutZunComponentsItem \
  --dialog-click Image2 --snapshot "$out/about-dialog.png" 2>&1
echo "The About dialog as shown: $(cd "$out" && pwd)/about-dialog.png"
echo "The help: $(cd "$out" && pwd)/help/index.html"
echo

# The host as a person sees it: its main window, drawn by Qt without a screen, with the menu
# that holds the add-in's entries open. Qt's offscreen platform remarks on what it cannot do
# (raise a window, grab the keyboard); those lines say nothing about the host.
echo "\$ QT_QPA_PLATFORM=offscreen zun-host --window --open-menu AboutZunComponentsItem --window-png $out/host-window.png"
QT_QPA_PLATFORM=offscreen "$build/bin/zun-host" --window --open-menu AboutZunComponentsItem \
  --window-png "$out/host-window.png" 2>&1 |
  { grep -v -e '^This plugin does not support' -e '^QStandardPaths: XDG_RUNTIME_DIR' || true; }
echo "The host's window with its Component menu open: $(cd "$out" && pwd)/host-window.png"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Open it live (choose Component > Zun About... or Zun Help...):"
else
  echo "On a desktop, open it live (choose Component > Zun About... or Zun Help...):"
fi
echo "  ZUN_REGISTRY=$ZUN_REGISTRY $build/bin/zun-host --window"
echo

# The gallery: every component of the collection on one form, with a line its registry entry
# reads from the demo's store.
echo "\$ zun-reg import examples/gallery.reg"
"$build/bin/zun-reg" import examples/gallery.reg
echo "\$ zun-view --png $out/gallery.png examples/gallery.dfm"
"$build/bin/zun-view" --png "$out/gallery.png" examples/gallery.dfm
echo "The gallery: $(cd "$out" && pwd)/gallery.png"
echo "\$ zun-view --png $out/gallery-controls.png --page StandardPage examples/gallery.dfm"
"$build/bin/zun-view" --png "$out/gallery-controls.png" --page StandardPage examples/gallery.dfm
echo "Its page of standard controls: $(cd "$out" && pwd)/gallery-controls.png"
# A real window (Qt when built, else SDL2) when there is a display; otherwise say how to get one.
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "\$ zun-view examples/gallery.dfm    (close the window to go on)"
  "$build/bin/zun-view" examples/gallery.dfm ||
    echo "No window could be opened; the picture above shows the gallery."
else
  echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set). On a desktop, see the"
  echo "gallery live, with LED buttons that follow the pointer:"
  echo "  ZUN_REGISTRY=$ZUN_REGISTRY $build/bin/zun-view examples/gallery.dfm"
fi
echo

# The components inside a Qt Widgets program, built when Qt 6 Widgets is installed: its window
# drawn by Qt's offscreen platform after a click on one of its LED buttons.
qt_example="$build/examples/zun-qt-example"
if [ -x "$qt_example" ]; then
  echo "\$ QT_QPA_PLATFORM=offscreen zun-qt-example --click Save --screenshot $out/qt.png"
  QT_QPA_PLATFORM=offscreen "$qt_example" --click Save --screenshot "$out/qt.png" \
    2>"$out/qt.log" || { cat "$out/qt.log"; exit 1; }
  echo "The Qt example's window: $(cd "$out" && pwd)/qt.png"
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Live, on this desktop: $qt_example"
  else
    echo "On a desktop, run it live: $qt_example"
  fi
else
  echo "This build has no Qt 6 Widgets (Debian: qt6-base-dev), so the Qt example was not built."
fi
