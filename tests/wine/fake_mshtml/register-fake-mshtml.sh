#!/usr/bin/env bash
# Registers the fake HTML document server as CLSID_HTMLDocument's in-process
# server in the private Wine prefix. Usage: register-fake-mshtml.sh DLL 32|64
# (the registry view of the programs that will load it). Safe to repeat.
set -euo pipefail
dll=${1:?usage: register-fake-mshtml.sh DLL 32|64}
view=${2:?usage: register-fake-mshtml.sh DLL 32|64}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../.." && pwd)

# Wine maps the whole file system to drive Z:.
windows_path="Z:$(printf '%s' "$dll" | tr / '\\')"
reg_file=$(mktemp --suffix=.reg)
trap 'rm -f "$reg_file"' EXIT
escaped=$(printf '%s' "$windows_path" | sed 's/\\/\\\\/g')
cat > "$reg_file" <<REG
REGEDIT4

[HKEY_CLASSES_ROOT\\CLSID\\{25336920-03F9-11CF-8FD0-00AA00686F13}\\InprocServer32]
@="$escaped"
"ThreadingModel"="Apartment"
REG
"$top/tools/wine-run.sh" reg import "$(printf 'Z:%s' "$reg_file" | tr / '\\')" "/reg:$view" >/dev/null 2>&1
