#!/usr/bin/env bash
# Fetches Debian's own source package of discount into third_party/discount-src,
# for the Windows cross builds. The machine's apt configuration is left as it is:
# a private deb-src list, made from the Debian archive the machine already uses,
# and private package lists are passed to apt-get.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
dest="$top/third_party/discount-src"
[ -f "$dest/cmake/CMakeLists.txt" ] && exit 0

work="$top/third_party/.apt-src"
mkdir -p "$work/lists/partial" "$work/download"

# The first Debian archive URI the machine is configured with (deb822 or one-line form).
uri=$(
  { cat /etc/apt/sources.list.d/*.sources 2>/dev/null | awk '/^URIs:/ {print $2}';
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | grep -E '^deb ' | awk '{for (i=2;i<=NF;i++) if ($i !~ /^\[/) {print $i; break}}'; } \
  | grep -v security | head -n 1
) || true
[ -n "$uri" ] || { echo "no Debian archive configured in apt" >&2; exit 1; }
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
echo "deb-src $uri $suite main" > "$work/sources.list"

opts=(-o "Dir::Etc::sourcelist=$work/sources.list" -o "Dir::Etc::sourceparts=-" -o "Dir::State::Lists=$work/lists"
      -o "APT::Sandbox::User=root")
apt-get "${opts[@]}" update -q
( cd "$work/download" && apt-get "${opts[@]}" source --download-only -q discount )
( cd "$work/download" && rm -rf discount-*/ && dpkg-source -x --no-check ./discount_*.dsc extracted >/dev/null )
rm -rf "$dest"
mv "$work/download/extracted" "$dest"
