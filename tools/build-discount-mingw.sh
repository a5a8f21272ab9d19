#!/usr/bin/env bash
# Builds discount as a static library for Windows (ARCH i686 or x86_64) from
# Debian's source package, into third_party/discount-ARCH (lib/libmarkdown.a,
# include/mkdio.h). Done once; later calls return at once. Quiet unless the
# build fails, when its log is shown.
#
# Configured like Debian's package: tab stop 4, DEBIAN_GLITCH, GITHUB_CHECKBOX.
# Debian's --with-fenced-code, --with-github-tags, --with-id-anchor and
# --with-dl=both only set the defaults of the "theme" program in 2.2.7; in the
# library these are run-time flags, so with flags 0 fenced code and "-"/"_" in
# tag names are off and definition lists with =term= are on, as in the native
# build against Debian's library.
set -euo pipefail

arch=${1:-}
case "$arch" in
  i686|x86_64) ;;
  *) echo "usage: build-discount-mingw.sh i686|x86_64" >&2; exit 2 ;;
esac

top=$(cd "$(dirname "$0")/.." && pwd)
prefix="$top/third_party/discount-$arch"
[ -f "$prefix/lib/libmarkdown.a" ] && [ -f "$prefix/include/mkdio.h" ] && exit 0

# One build at a time: the architectures share the source and a Wine prefix.
mkdir -p "$top/third_party"
exec 9>"$top/third_party/.discount-build.lock"
flock 9
[ -f "$prefix/lib/libmarkdown.a" ] && [ -f "$prefix/include/mkdio.h" ] && exit 0

"$top/tools/fetch-discount-source.sh" >/dev/null

work="$top/third_party/.discount-build-$arch"
log="$work.log"
rm -rf "$work" "$prefix.partial"
mkdir -p "$work"

fail() {
  echo "discount for $arch: build failed; log follows" >&2
  cat "$log" >&2
  exit 1
}

# discount's CMake files write config.h, mkdio.h, version.c and the tag table
# into the source folder: build from a private copy.
cp -a "$top/third_party/discount-src" "$work/src"

# The tag table generator is a Windows program: run it through Wine, in a
# prefix of its own (made on first use).
cat > "$work/wine-emulator.sh" <<EOF
#!/usr/bin/env bash
export WINEPREFIX="$top/third_party/.wine-discount" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mshtml=d;winemenubuilder.exe=d"
exec wine "\$@"
EOF
chmod +x "$work/wine-emulator.sh"

{
  cmake -S "$work/src/cmake" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="-DDESTRUCTOR= -DDEBIAN_GLITCH=1 -DGITHUB_CHECKBOX=1 -w" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$work/wine-emulator.sh" \
    -DDISCOUNT_WITH_TABSTOPS=4 \
    -DDISCOUNT_ONLY_LIBRARY=ON \
    -DDISCOUNT_MAKE_INSTALL=OFF &&
  cmake --build "$work/build" &&
  grep -q 'NR_blocktags' "$work/src/blocktags"
} >"$log" 2>&1 || fail

# Its install rules also name the markdown program: place the two files here.
mkdir -p "$prefix.partial/lib" "$prefix.partial/include"
cp "$work/build/libmarkdown.a" "$prefix.partial/lib/"
cp "$work/src/mkdio.h" "$prefix.partial/include/"
rm -rf "$prefix"
mv "$prefix.partial" "$prefix"
rm -rf "$work" "$log"
