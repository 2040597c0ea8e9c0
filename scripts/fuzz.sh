#!/usr/bin/env bash
# Builds the libFuzzer targets (clang-14, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for the given time.
#
#   scripts/fuzz.sh              # each target 10 minutes
#   scripts/fuzz.sh 60           # each target 60 minutes
#   scripts/fuzz.sh 0.2 fuzz_terminal fuzz_ini   # 12 seconds, two targets
#
# Every target starts from its committed seeds in fuzz/corpus/<target>/ and
# keeps what it finds in build-fuzz/corpus/<target>/. A crash leaves its input
# in build-fuzz/crashes/ and ends the script with status 1: turn the input
# into a test case of the part it broke, then fix it.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-10}
shift || true
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DLEDGIX_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_all
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
seconds=$(awk -v m="$minutes" 'BEGIN { s = int(m * 60); print (s < 1 ? 1 : s) }')
mkdir -p build-fuzz/crashes
status=0
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  echo "== $target ($seconds s)"
  if ! LEDGIX_UI=console ASAN_OPTIONS=detect_leaks=1 \
       "build-fuzz/bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="build-fuzz/crashes/$target-" -print_final_stats=1 \
       "build-fuzz/corpus/$target" "fuzz/corpus/$target" 2>"build-fuzz/$target.log"; then
    echo "$target found a crash: see build-fuzz/$target.log and build-fuzz/crashes/"
    tail -40 "build-fuzz/$target.log"
    status=1
  fi
done
exit $status
