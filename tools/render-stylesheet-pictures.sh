#!/usr/bin/env bash
# Renders examples/styled.md with each bundled style sheet (examples/*.css)
# into docs/stylesheet-NAME.png, the pictures the README shows. Each one goes
# through a private copy of the native module with its own settings file.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh" >/dev/null
cmake -S "$top" -B "$top/build/native" -G Ninja >/dev/null
cmake --build "$top/build/native" --target vellis vellis_plugin -j "$(nproc)" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for sheet in light dark; do
  mkdir "$work/$sheet"
  cp "$top/build/native/vellis.so" "$top/examples/$sheet.css" "$work/$sheet/"
  printf '[vellis]\nmarkdown_extensions=fenced_code,autolink,footnotes\nstylesheet=%s.css\n' "$sheet" \
    >"$work/$sheet/vellis.so.ini"
  "$top/build/native/vellis" --plugin "$work/$sheet/vellis.so" render "$top/examples/styled.md" \
    -o "$top/docs/stylesheet-$sheet.png"
done
