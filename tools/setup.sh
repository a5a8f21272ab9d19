#!/usr/bin/env bash
# Installs everything that building and testing vellis needs on Debian bookworm.
# Safe to run again: it only installs what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates dpkg-dev
  clang libclang-rt-14-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine wine32:i386 wine64 xvfb xauth
  libgtest-dev googletest
  libmarkdown2-dev liblitehtml-dev libgumbo-dev
  libcairo2-dev libpango1.0-dev libgdk-pixbuf-2.0-dev libuchardet-dev libpng-dev librsvg2-dev
  libjpeg62-turbo-dev libwebp-dev python3-pil groff-base
  libgdk-pixbuf2.0-bin bubblewrap man-db zip unzip file locales
)
here=$(cd "$(dirname "$0")" && pwd)
# The fonts, listed in one file that packaging reads too.
while read -r font _; do
  case "$font" in ''|'#'*) ;; *) packages+=("$font") ;; esac
done < "$here/font-packages.txt"

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    as_root dpkg --add-architecture i386
  fi
  export DEBIAN_FRONTEND=noninteractive
  # Waits for another apt run instead of failing at once on its lock.
  as_root apt-get -o DPkg::Lock::Timeout=900 update -q
  as_root apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends "${missing[@]}"
fi

# A locale that writes decimals with a comma, for the tests of hosts that set
# one for the whole process.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf8'; then
  as_root localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

"$here/fetch-discount-source.sh"
