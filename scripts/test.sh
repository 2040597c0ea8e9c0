#!/usr/bin/env bash
# Installs what the tests need, builds the suite twice (plain, and with
# AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test on both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -DLEDGIX_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
cmake -S . -B build-asan -DLEDGIX_WERROR=ON -DLEDGIX_SANITIZE=ON -DLEDGIX_BENCH=OFF \
      -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j"$jobs"

echo "== tests (plain build)"
(cd build && ctest --output-on-failure -j"$jobs" --timeout 300)
echo "== tests (sanitizer build)"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j"$jobs" --timeout 300)

# The fuzz targets, each for a few seconds from its seeds (scripts/fuzz.sh runs
# them longer), when clang-14 is there.
if command -v clang++-14 >/dev/null; then
  echo "== fuzz targets (10 s each)"
  scripts/fuzz.sh 0.17
fi
