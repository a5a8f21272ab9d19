#!/usr/bin/env bash
# Shows a Markdown file in Eye of GNOME, a gdk-pixbuf image viewer from Debian,
# through the loader, on a virtual X screen, and saves a picture of its window.
#
#   tools/eog-screenshot.sh [DOCUMENT.md] [OUTPUT.png]
#
# Defaults: examples/features.md and docs/eog-markdown.png. The viewer uses
# the loader of a private installation of the native build (build/native,
# built first if needed), found through GDK_PIXBUF_MODULE_FILE.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
document=$(realpath "${1:-$top/examples/features.md}")
output=$(realpath -m "${2:-$top/docs/eog-markdown.png}")

as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
needed=(eog imagemagick xvfb xauth x11-utils dbus)
missing=()
for p in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -q \
    --no-install-recommends "${missing[@]}"
fi

"$top/tools/setup.sh"
cmake -S "$top" -B "$top/build/native" -G Ninja -DVELLIS_TESTS=ON > /dev/null
cmake --build "$top/build/native" --target vellis vellis_plugin vellis_pixbuf_loader

scratch=$(mktemp -d)
viewer=""
screen=""
finish() {
  [ -n "$viewer" ] && kill "$viewer" 2> /dev/null || true
  [ -n "$screen" ] && kill "$screen" 2> /dev/null || true
  rm -rf "$scratch"
}
trap finish EXIT

cmake --install "$top/build/native" --prefix "$scratch/prefix" > /dev/null
pixbuf_prefix=$(pkg-config --variable=prefix gdk-pixbuf-2.0)
cache=$(pkg-config --variable=gdk_pixbuf_cache_file gdk-pixbuf-2.0)
export GDK_PIXBUF_MODULE_FILE="$scratch/prefix/${cache#"$pixbuf_prefix"/}"
grep -q libpixbufloader-vellis "$GDK_PIXBUF_MODULE_FILE"

# A screen of its own; Xvfb writes the display number it took.
Xvfb -displayfd 3 -screen 0 1280x1000x24 -nolisten tcp 3> "$scratch/display" 2> /dev/null &
screen=$!
for _ in $(seq 50); do [ -s "$scratch/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$scratch/display")"

# A settings store in memory and a session bus of its own: nothing of the
# user's desktop is read or changed.
export GSETTINGS_BACKEND=memory
export XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache" XDG_DATA_HOME="$scratch/data"
dbus-run-session -- eog --new-instance --disable-gallery "$document" > "$scratch/eog.log" 2>&1 &
viewer=$!

name=$(basename "$document")
window=""
for _ in $(seq 100); do
  window=$(xwininfo -root -tree 2> /dev/null | awk -v name="\"$name\"" 'index($0, name) { print $1; exit }')
  [ -n "$window" ] && break
  sleep 0.2
done
if [ -z "$window" ]; then
  cat "$scratch/eog.log" >&2
  echo "eog-screenshot: no window showed $name" >&2
  exit 1
fi
sleep 2  # the loader renders, the viewer draws
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
echo "$output: Eye of GNOME showing $name"
