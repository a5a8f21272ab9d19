#!/usr/bin/env bash
# Installs what is missing, builds every shape of vellis and runs all tests:
# native (Linux) and Windows 32-bit under Wine; then makes the packages in
# dist/ from those builds and checks them.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc)

tools/setup.sh

echo "== native build and tests"
cmake -S . -B build/native -G Ninja -DVELLIS_TESTS=ON
cmake --build build/native -j "$jobs"
ctest --test-dir build/native --output-on-failure -j "$jobs"

echo "== native tests under address and undefined-behaviour sanitizers, and the fuzzers"
CC=clang CXX=clang++ cmake -S . -B build/sanitize -G Ninja -DVELLIS_SANITIZE=ON -DVELLIS_FUZZ=ON
cmake --build build/sanitize -j "$jobs"
LSAN_OPTIONS="suppressions=$top/tests/native/lsan_suppressions.txt" \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

echo "== Windows 32-bit build: vellis.spi and vellis.exe"
tools/build-discount-mingw.sh i686
cmake -S . -B build/win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DVELLIS_TESTS=OFF
cmake --build build/win32 -j "$jobs"

echo "== Windows 32-bit tests under Wine, against that vellis.spi"
cmake -S . -B build/win32-tests -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DVELLIS_MINGW_THREADS=posix -DVELLIS_TESTED_PLUGIN="$top/build/win32/vellis.spi"
cmake --build build/win32-tests -j "$jobs"
ctest --test-dir build/win32-tests --output-on-failure -j "$jobs"

echo "== Windows 64-bit: vellis.sph and its tests under Wine"
tools/build-discount-mingw.sh x86_64
cmake -S . -B build/win64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DVELLIS_TESTS=OFF
cmake --build build/win64 -j "$jobs"
cmake -S . -B build/win64-tests -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake \
  -DVELLIS_MINGW_THREADS=posix -DVELLIS_TESTED_PLUGIN="$top/build/win64/vellis.sph"
cmake --build build/win64-tests -j "$jobs"
ctest --test-dir build/win64-tests --output-on-failure -j "$jobs"

echo "== packages: the Debian package and the Windows archive from those builds, and their checks"
tools/package.sh
tests/packages/check-packages.sh
