#!/usr/bin/env bash
# Installs what is missing, builds the native plug-in and the `vellis` host, and
# renders a bundled sample document to an image.
# Usage: tools/render-sample.sh [INPUT [OUTPUT.png]]
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
input=${1:-$top/examples/features.md}
output=${2:-$top/build/samples/$(basename "${input%.*}").png}

"$top/tools/setup.sh" >/dev/null
cmake -S "$top" -B "$top/build/native" -G Ninja >/dev/null
cmake --build "$top/build/native" --target vellis vellis_plugin -j "$(nproc)" >/dev/null
mkdir -p "$(dirname "$output")"
"$top/build/native/vellis" render "$input" -o "$output"
