#!/usr/bin/env bash
# Runs a Windows program under Wine in the build's private prefix, starting an
# Xvfb display when none is set. Usage: wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail

: "${VELLIS_WINEPREFIX:?VELLIS_WINEPREFIX must name the private Wine prefix}"
export WINEPREFIX="$VELLIS_WINEPREFIX"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mshtml=d;winemenubuilder.exe=d"
export WINEARCH=win64

here=$(cd "$(dirname "$0")" && pwd)
"$here/wine-prefix.sh" >/dev/null

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$@"
fi
exec wine "$@"
