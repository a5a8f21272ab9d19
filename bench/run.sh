#!/usr/bin/env bash
# The benchmark: builds the native plug-in and the `vellis` host (Release),
# lays out the corpus and renders it side by side with vellis, wkhtmltoimage
# and headless Chromium, then writes the figures.
#
# Usage: bench/run.sh [--quick] [--only NAME,NAME...]
#   --quick   one round per document and no warm-up (a smoke run)
#   --only    just these documents (names as in the table)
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

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

# What building vellis needs, then what the comparison needs.
"$top/tools/setup.sh" >/dev/null
packages=(wkhtmltopdf chromium python3 python3-numpy python3-pil python3-skimage time)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -q
  as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
chromium=$(command -v chromium)

# playwright-core, exactly as locked; never a browser of its own.
wanted=$(node -p 'require(process.argv[1]).dependencies["playwright-core"]' "$bench/package.json")
have=$(node -p 'require(process.argv[1]).version' "$bench/node_modules/playwright-core/package.json" 2>/dev/null || true)
if [ "$wanted" != "$have" ]; then
  (cd "$bench" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLIS_TESTS=OFF -DVELLIS_BENCH=ON >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

rm -rf "$work"
mkdir -p "$work" "$bench/results"
"$python" "$bench/corpus.py" "$top" "$work" "$build/vellis_md2html"
echo
"$python" "$bench/measure.py" --work "$work" --vellis "$build/vellis" --stages "$build/vellis_stages" \
  --chromium "$chromium" --shot "$bench/chromium_shot.mjs" \
  --json "$bench/results/latest.json" --markdown "$bench/results/latest.md" "$@"
