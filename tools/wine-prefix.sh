#!/usr/bin/env bash
# Makes the private Wine prefix in $VELLIS_WINEPREFIX once; later calls return
# at once. A lock keeps parallel test runs from making it twice.
set -euo pipefail

: "${VELLIS_WINEPREFIX:?VELLIS_WINEPREFIX must name the private Wine prefix}"
export WINEPREFIX="$VELLIS_WINEPREFIX" WINEDEBUG=-all WINEARCH=win64
export WINEDLLOVERRIDES="mshtml=d;winemenubuilder.exe=d"

[ -f "$WINEPREFIX/.vellis-ready" ] && exit 0
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
[ -f "$WINEPREFIX/.vellis-ready" ] && exit 0
wineboot --init >/dev/null 2>&1
wineserver --wait
touch "$WINEPREFIX/.vellis-ready"
