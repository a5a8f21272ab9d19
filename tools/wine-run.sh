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

# A program whose windows must appear waits for the server that earlier
# programs of the prefix left running to end, and starts Wine's desktop
# afresh on its own display: started on such a server, the dialog tests once
# saw none of their dialogs appear.
if [ -n "${VELLIS_WINE_OWN_SERVER:-}" ]; then
  wineserver --wait
fi

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$@"
fi
exec wine "$@"
