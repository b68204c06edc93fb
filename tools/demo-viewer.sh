#!/bin/sh
# The help viewer of `make demo`: says which page it was asked to show and, when there is a
# display to show it on and xdg-open is installed, opens it there for real.
echo "help viewer started: $*"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && command -v xdg-open >/dev/null 2>&1; then
  exec xdg-open "$@"
fi
