#!/usr/bin/env bash
# Screenshots of the window shell under Xvfb: shell-1050.png (bottom bar, orange line over
# My device) and shell-1051.png (side pane, My device orange, no bottom bar) in <out dir>.
#   tests/qml/screenshots.sh [out dir] [build dir]
# Fails when the wrong navigation bar shows.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build/screenshots}
build=${2:-$root/build}
exec xvfb-run -a -s "-screen 0 1280x900x24" "$build/tests/qml/preview/shell-preview" "$out" 1050 1051
