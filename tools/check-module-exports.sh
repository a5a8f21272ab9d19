#!/usr/bin/env bash
# Checks a Windows plug-in module: the six exports of the host interface by
# their plain names at ordinals 1 to 6 in alphabetical order, then our own
# and the wide-character ones after them, and no imports beyond system DLLs.
# Usage: check-module-exports.sh OBJDUMP MODULE
set -euo pipefail
objdump=$1
module=$2
dump=$("$objdump" -p "$module")

expected="1 ConfigurationDlg
2 GetPicture
3 GetPictureInfo
4 GetPluginInfo
5 GetPreview
6 IsSupported
7 VellisGetLastFailure
8 VellisSetNextRequestOptions
9 GetPictureInfoW
10 GetPictureW
11 GetPluginInfoW
12 GetPreviewW
13 IsSupportedW"
# objdump lists "[index] name" in the order of the names, with the ordinal
# base added to the index.
base=$(sed -n 's/^Ordinal Base[[:space:]]*//p' <<<"$dump")
actual=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" |
         sed -n 's/^[[:space:]]*\[[[:space:]]*\([0-9]*\)\][[:space:]]*\([A-Za-z_]*\)$/\1 \2/p' |
         while read -r index name; do echo "$((index + base)) $name"; done | sort -n)
if [ "$actual" != "$expected" ]; then
  echo "exports of $module are:"; echo "$actual"; echo "expected:"; echo "$expected"
  exit 1
fi

system_dlls='^(kernel32|user32|gdi32|ole32|oleaut32|msvcrt|advapi32|shell32|comctl32|uuid)\.dll$'
bad=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr 'A-Z' 'a-z' | grep -Ev "$system_dlls" || true)
if [ -n "$bad" ]; then
  echo "$module needs DLLs that Windows does not have: $bad"
  exit 1
fi
echo "$module: the six exports at ordinals 1 to 6, ours and the wide ones after them, system DLLs only"
