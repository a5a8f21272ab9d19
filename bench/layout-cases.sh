#!/usr/bin/env bash
# Measures the small pages of tests/native/layout_cases.txt with headless
# Chromium beside the native engine; arguments go to layout_cases.py
# (--write keeps Chromium's figures in the file, --only NAME,... picks cases,
# --page FILE.html... measures other pages).
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build/bench
"$top/tools/setup.sh" >/dev/null
"$top/bench/setup-peers.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLIS_TESTS=OFF -DVELLIS_BENCH=ON >/dev/null
cmake --build "$build" -j 8 --target vellis_layout_boxes >/dev/null
/usr/bin/python3 "$top/bench/layout_cases.py" --chromium "$(command -v chromium)" \
  --native "$build/vellis_layout_boxes" "$@"
