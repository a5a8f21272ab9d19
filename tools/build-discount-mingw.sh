#!/usr/bin/env bash
# Builds discount as a static library for Windows (ARCH i686 or x86_64) from
# Debian's source package, into third_party/discount-ARCH. Done once.
set -euo pipefail
arch=${1:?usage: build-discount-mingw.sh i686|x86_64}
top=$(cd "$(dirname "$0")/.." && pwd)
prefix="$top/third_party/discount-$arch"
[ -f "$prefix/lib/libmarkdown.a" ] && exit 0
"$top/tools/fetch-discount-source.sh"
echo "discount for $arch: not built yet" >&2
