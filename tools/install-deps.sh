#!/usr/bin/env bash
# Installs the Debian packages the build needs, when any is missing (xdg-utils brings xdg-open,
# the default help viewer; help2man writes the manual pages; dpkg-dev, file and binutils let
# CPack build the Debian packages, which lintian checks; clang-format checks the formatting).
# Qt 6 Widgets is for the Qt integration: libqt6gui6 holds the offscreen platform plugin its
# tests run on, qt6-qpa-plugins the one for X11 desktops.
set -euo pipefail
pkgs=(cmake ninja-build g++ clang pkg-config make
      libgtest-dev libgmock-dev libbenchmark-dev
      libfreetype-dev libfontconfig-dev libpng-dev libsqlite3-dev libsdl2-dev libx11-dev xvfb
      qt6-base-dev libqt6gui6 qt6-qpa-plugins
      fonts-dejavu-core fontconfig xdg-utils
      help2man dpkg-dev file binutils lintian clang-format)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages; install them with:" >&2
  echo "  sudo $line" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
# Refresh the package lists when they are missing or older than a day.
if [ -z "$(find /var/lib/apt/lists -maxdepth 1 -name '*Packages*' -mmin -1440 2>/dev/null | head -1)" ]; then
  apt-get update -qq
fi
echo "$line"
$line
