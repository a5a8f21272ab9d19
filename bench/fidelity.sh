#!/usr/bin/env bash
# The fidelity bench: documents of many kinds from Debian packages, drawn
# by vellis, headless Chromium and wkhtmltoimage at 800 pixels; heights and
# SSIM against Chromium's pictures go to docs/fidelity.md (see
# bench/fidelity.py). Run it as root or with sudo: it installs what it needs.
#
# Usage: bench/fidelity.sh [--only NAME,...] [--no-report]
# The packages are kept in $VELLIS_FIDELITY_CACHE (default
# ~/.cache/vellis-fidelity); work files go to $VELLIS_FIDELITY_WORK (default
# /tmp/vellis-fidelity), emptied at the start.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/bench
cache=${VELLIS_FIDELITY_CACHE:-$HOME/.cache/vellis-fidelity}
work=${VELLIS_FIDELITY_WORK:-${TMPDIR:-/tmp}/vellis-fidelity}

report=(--report "$top/docs/fidelity.md")
args=()
for arg in "$@"; do
  if [ "$arg" = --no-report ]; then report=(); else args+=("$arg"); fi
done

"$top/tools/setup.sh" >/dev/null
"$top/bench/setup-peers.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLIS_TESTS=OFF -DVELLIS_BENCH=ON >/dev/null
cmake --build "$build" -j 8 --target vellis vellis_plugin vellis_md2html >/dev/null

rm -rf "$work"
mkdir -p "$work" "$cache"
/usr/bin/python3 "$top/bench/fidelity.py" --cache "$cache" --work "$work" --vellis "$build/vellis" \
  --md2html "$build/vellis_md2html" --chromium "$(command -v chromium)" "${report[@]}" "${args[@]}"
