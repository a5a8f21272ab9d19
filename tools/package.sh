#!/usr/bin/env bash
# Makes the packages that users install, from the builds that tools/test.sh
# has made (each is built here first where it is missing):
#   dist/vellis_VERSION_amd64.deb     build/native: the command, the module, the
#       gdk-pixbuf loader (its trigger updates the loader cache), the
#       thumbnailer entry, the man page and the read-me; dependencies from the
#       shared libraries, the fonts recommended
#   dist/vellis-VERSION-windows.zip   build/win32 and build/win64: vellis.spi,
#       vellis.sph, both vellis.exe, a sample settings file and a read-me
# Every binary is an optimised build (RelWithDebInfo: -O2) stripped of its
# debugging data.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc)
version=$(sed -n 's/^project(vellis VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
dist="$top/dist"
mkdir -p "$dist"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

ensure_build() {  # folder, configure arguments...
  local folder=$1
  shift
  [ -f "$folder/build.ninja" ] || cmake -S . -B "$folder" -G Ninja "$@"
  cmake --build "$folder" -j "$jobs"
}

# -- Debian package -------------------------------------------------------------
ensure_build build/native -DVELLIS_TESTS=ON
root="$scratch/deb"
DESTDIR="$root" cmake --install build/native --prefix /usr --strip > /dev/null
gzip -9n "$root/usr/share/man/man1/vellis.1"
install -m 644 packaging/debian/copyright "$root/usr/share/doc/vellis/copyright"

loader_folder=$(pkg-config --variable=gdk_pixbuf_moduledir gdk-pixbuf-2.0)
binaries=("$root/usr/lib/vellis/vellis" "$root/usr/lib/vellis/vellis.so"
          "$root$loader_folder/libpixbufloader-vellis.so")

# dpkg-shlibdeps wants a source package's control file beside it.
mkdir -p "$scratch/shlibs/debian"
printf 'Source: vellis\n\nPackage: vellis\nArchitecture: amd64\n' > "$scratch/shlibs/debian/control"
depends=$(cd "$scratch/shlibs" && dpkg-shlibdeps -O "${binaries[@]}" 2> /dev/null | sed -n 's/^shlibs:Depends=//p')
[ -n "$depends" ] || { echo "package.sh: dpkg-shlibdeps found no dependencies" >&2; exit 1; }
# librsvg is loaded when a page first shows an SVG picture, not linked
# (render/litehtml/svg_library.h): dpkg-shlibdeps cannot see it. 2.46 has
# the functions the module calls.
depends="$depends, librsvg2-2 (>= 2.46)"

# The fonts that the native engine draws every script with, from the list
# that set-up installs them from.
recommends=$(sed -e 's/#.*//' -e 's/[[:space:]]//g' -e '/^$/d' tools/font-packages.txt | paste -sd, - | sed 's/,/, /g')

mkdir -p "$root/DEBIAN"
installed_size=$(du -sk --exclude=DEBIAN "$root" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@INSTALLED_SIZE@/$installed_size/" -e "s/@DEPENDS@/$depends/" \
    -e "s/@RECOMMENDS@/$recommends/" packaging/debian/control.in > "$root/DEBIAN/control"
sed "s|@LOADER_FOLDER@|$loader_folder|" packaging/debian/triggers.in > "$root/DEBIAN/triggers"
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"
deb="$dist/vellis_${version}_amd64.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" > /dev/null

# -- Windows archive -------------------------------------------------------------
if [ ! -f build/win32/build.ninja ] || [ ! -f build/win64/build.ninja ]; then
  tools/build-discount-mingw.sh i686
  tools/build-discount-mingw.sh x86_64
fi
ensure_build build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DVELLIS_TESTS=OFF
ensure_build build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DVELLIS_TESTS=OFF
name="vellis-$version-windows"
zip_root="$scratch/zip/$name"
size() { du -h --apparent-size "$1" | cut -f1; }
crlf() { sed -e "s/@VERSION@/$version/g" -e 's/\r*$/\r/' "$1" > "$2"; }
stripped_sizes=()
for shape in "32-bit i686 build/win32 vellis.spi" "64-bit x86_64 build/win64 vellis.sph"; do
  read -r folder triplet build module <<< "$shape"
  mkdir -p "$zip_root/$folder"
  for file in "$module" vellis.exe; do
    "$triplet-w64-mingw32-strip" --strip-all -o "$zip_root/$folder/$file" "$build/$file"
    stripped_sizes+=("  $folder/$file: $(size "$zip_root/$folder/$file") (built: $(size "$build/$file"))")
  done
  crlf packaging/windows/settings-sample.ini "$zip_root/$folder/$module.ini"
done
crlf packaging/windows/README.txt "$zip_root/README.txt"
zip_file="$dist/$name.zip"
rm -f "$zip_file"
(cd "$scratch/zip" && zip -q -X -r "$zip_file" "$name")

echo "$deb: $(size "$deb")"
for binary in "${binaries[@]}"; do echo "  ${binary#"$root"}: $(size "$binary")"; done
echo "$zip_file: $(size "$zip_file")"
printf '%s\n' "${stripped_sizes[@]}"
