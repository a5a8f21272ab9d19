#!/usr/bin/env bash
# The benchmark: builds the native plug-in and the `vellis` host (Release),
# lays out the corpus and renders it side by side with vellis, wkhtmltoimage
# and headless Chromium, then writes the figures.
#
# Usage: bench/run.sh [--quick] [--only NAME,NAME...] [--no-batch]
#   --quick     one round per document and no warm-up (a smoke run)
#   --only      just these documents (names as in the table)
#   --no-batch  leave out the batch runs over 200 documents
#
# Installs what it needs when it is missing (Debian packages through apt-get,
# playwright-core through npm into bench/node_modules), so run it as root or
# with sudo. Work files go to $VELLIS_BENCH_WORK (default /tmp/vellis-bench),
# emptied at the start; the figures to bench/results/latest.{json,md}.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
bench=$top/bench
build=$top/build/bench
work=${VELLIS_BENCH_WORK:-${TMPDIR:-/tmp}/vellis-bench}
python=/usr/bin/python3  # Debian's, beside its numpy, Pillow and scikit-image

# What building vellis needs, then what the comparison needs.
"$top/tools/setup.sh" >/dev/null
"$bench/setup-peers.sh"
chromium=$(command -v chromium)

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLIS_TESTS=OFF -DVELLIS_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

rm -rf "$work"
mkdir -p "$work" "$bench/results"
"$python" "$bench/corpus.py" "$top" "$work" "$build/vellis_md2html"
echo
"$python" "$bench/measure.py" --work "$work" --vellis "$build/vellis" --stages "$build/vellis_stages" \
  --chromium "$chromium" --shot "$bench/chromium_shot.mjs" \
  --json "$bench/results/latest.json" --markdown "$bench/results/latest.md" \
  --plot "$top/docs/benchmark-height.png" "$@"
