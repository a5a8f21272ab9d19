#!/usr/bin/env bash
# Installs what the benchmarks compare vellis with, when it is missing:
# headless Chromium (driven through playwright-core, installed exactly as
# locked into bench/node_modules, never with a browser of its own),
# wkhtmltoimage, and Debian's Python with numpy, Pillow and scikit-image
# for the picture comparisons. Run it as root or with sudo.
set -euo pipefail

bench=$(cd "$(dirname "$0")" && pwd)
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

packages=(wkhtmltopdf chromium python3 python3-numpy python3-pil python3-skimage time)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get -o DPkg::Lock::Timeout=900 update -q
  as_root apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
fi

wanted=$(node -p 'require(process.argv[1]).dependencies["playwright-core"]' "$bench/package.json")
have=$(node -p 'require(process.argv[1]).version' "$bench/node_modules/playwright-core/package.json" 2>/dev/null || true)
if [ "$wanted" != "$have" ]; then
  (cd "$bench" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
