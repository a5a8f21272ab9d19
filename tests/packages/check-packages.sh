#!/usr/bin/env bash
# Checks what tools/package.sh made: the Debian package's fields and files,
# its programs unpacked into a scratch root and run from there, and the
# Windows archive's files, run under Wine. Prints one line a check and exits
# non-zero when any fails.
set -uo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
version=$(sed -n 's/^project(vellis VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb="dist/vellis_${version}_amd64.deb"
zip="dist/vellis-$version-windows.zip"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

check() {  # description, command...
  local description=$1
  shift
  if "$@" > "$scratch/last.log" 2>&1; then
    echo "ok: $description"
  else
    echo "FAILED: $description"
    sed 's/^/    /' "$scratch/last.log" | head -20
    failures=$((failures + 1))
  fi
}

field() { dpkg-deb -f "$deb" "$1"; }
has_file() { dpkg-deb -c "$deb" | awk '{print $6}' | grep -qx "./$1"; }
no_debug_sections() {  # objdump, files...
  local objdump=$1
  shift
  for file in "$@"; do
    if "$objdump" -h "$file" | grep -q '\.debug_'; then echo "$file has debugging data"; return 1; fi
  done
}

# -- Debian package -------------------------------------------------------------
check "the Debian package is there" test -f "$deb"
check "it is package vellis $version for amd64" \
  bash -c "[ \"\$(dpkg-deb -f $deb Package Version Architecture | tr '\n' ' ')\" = 'Package: vellis Version: $version Architecture: amd64 ' ]"
check "its dependencies come from the shared libraries" \
  bash -c "dpkg-deb -f $deb Depends | grep -q libgdk-pixbuf && dpkg-deb -f $deb Depends | grep -q libpango-1.0"
check "it depends on librsvg, which the module loads at run time" \
  bash -c "dpkg-deb -f $deb Depends | grep -q librsvg2-2"
for font in $(sed -e 's/#.*//' tools/font-packages.txt); do
  check "it recommends $font" bash -c "dpkg-deb -f $deb Recommends | tr ',' '\n' | grep -qx ' *$font'"
done
loader_folder=$(pkg-config --variable=gdk_pixbuf_moduledir gdk-pixbuf-2.0)
for file in usr/bin/vellis usr/lib/vellis/vellis usr/lib/vellis/vellis.so \
            "${loader_folder#/}/libpixbufloader-vellis.so" usr/share/thumbnailers/vellis.thumbnailer \
            usr/share/doc/vellis/README.md usr/share/doc/vellis/copyright; do
  check "it holds /$file" has_file "$file"
done
check "it holds the man page" has_file usr/share/man/man1/vellis.1.gz
check "its trigger updates the loader cache" \
  bash -c "dpkg-deb --ctrl-tarfile $deb | tar -xO ./triggers | grep -qx 'activate-noawait $loader_folder'"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
check "its binaries carry no debugging data" no_debug_sections objdump "$root/usr/lib/vellis/vellis" \
  "$root/usr/lib/vellis/vellis.so" "$root$loader_folder/libpixbufloader-vellis.so"
check "the unpacked vellis renders a file" "$root/usr/bin/vellis" render examples/page.html -o "$scratch/page.png"
check "the picture is 800 pixels wide" bash -c "file -b $scratch/page.png | grep -q '800 x'"
check "the unpacked vellis makes a thumbnail" "$root/usr/bin/vellis" thumbnail examples/features.md "$scratch/thumb.png" 128
check "the thumbnail is 128 x 128" bash -c "file -b $scratch/thumb.png | grep -q '128 x 128'"
query=$(pkg-config --variable=gdk_pixbuf_query_loaders gdk-pixbuf-2.0)
"$query" "$root$loader_folder/libpixbufloader-vellis.so" > "$scratch/loaders.cache" 2> /dev/null
printf '# Notes\n\nA page of notes.\n' > "$scratch/notes.md"
check "gdk-pixbuf-thumbnailer uses the unpacked loader" \
  env GDK_PIXBUF_MODULE_FILE="$scratch/loaders.cache" gdk-pixbuf-thumbnailer -s 128 "$scratch/notes.md" "$scratch/notes.png"
check "its thumbnail is 128 pixels wide" bash -c "file -b $scratch/notes.png | grep -q '128 x'"
check "man shows the unpacked page" bash -c "MANWIDTH=80 man -l $root/usr/share/man/man1/vellis.1.gz | grep -q thumbnail"
# The sample settings file names every key that the settings store reads.
read_keys=$(grep -oE '(ReadWholeString\(|kSettingsSection, )"[a-z_]+"' settings/plugin_settings.cpp |
            sed 's/.*"\([a-z_]*\)"/\1/' | sort -u)
sampled=$(sed -n 's/^;\([a-z_]*\)=.*/\1/p' packaging/windows/settings-sample.ini | sort -u)
check "the settings store reads its keys where this check finds them" test "$(echo "$read_keys" | wc -l)" -ge 4
check "the sample settings file names every key ($(echo $read_keys))" test "$read_keys" = "$sampled"

# -- Windows archive -------------------------------------------------------------
check "the Windows archive is there" test -f "$zip"
unzip -q "$zip" -d "$scratch/zip"
windows="$scratch/zip/vellis-$version-windows"
for file in README.txt 32-bit/vellis.spi 32-bit/vellis.exe 32-bit/vellis.spi.ini \
            64-bit/vellis.sph 64-bit/vellis.exe 64-bit/vellis.sph.ini; do
  check "it holds $file" test -f "$windows/$file"
done
check "its read-me says Windows needs no extra fonts" grep -q 'Windows needs no extra fonts' "$windows/README.txt"
check "its texts have Windows line ends" bash -c "grep -c \$'\r\$' $windows/README.txt $windows/32-bit/vellis.spi.ini | grep -qv ':0'"
check "its 32-bit binaries carry no debugging data" no_debug_sections i686-w64-mingw32-objdump \
  "$windows/32-bit/vellis.spi" "$windows/32-bit/vellis.exe"
check "its 64-bit binaries carry no debugging data" no_debug_sections x86_64-w64-mingw32-objdump \
  "$windows/64-bit/vellis.sph" "$windows/64-bit/vellis.exe"
export VELLIS_WINEPREFIX="${VELLIS_WINEPREFIX:-$top/build/win32-tests/wineprefix}"
for shape in 32-bit 64-bit; do
  check "the $shape vellis.exe loads its plug-in under Wine" \
    bash -c "tools/wine-run.sh $windows/$shape/vellis.exe plugin | grep -q '^0: 00IN'"
done

if [ "$failures" -gt 0 ]; then
  echo "check-packages: $failures checks failed"
  exit 1
fi
echo "check-packages: every check passed"
