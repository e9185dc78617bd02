#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang in build-fuzz/ and runs each for a bounded
# time. Any crash, sanitizer report, finding or slow input fails the run; the input that caused
# it is left in build-fuzz/findings/.
#
#   scripts/fuzz.sh                 about 60 s in all (the test command runs this)
#   FUZZ_SECONDS=3600 scripts/fuzz.sh         an hour per target
#   FUZZ_SECONDS=0 scripts/fuzz.sh            only build
#   FUZZ_TARGETS="tvd_reader" FUZZ_JOBS=2 FUZZ_SECONDS=600 scripts/fuzz.sh
#
# Inputs that reach new code are kept in build-fuzz/corpus/<target>, so a longer run starts
# where the last one stopped; the seeds in fuzz/corpus and samples/ are read each time.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh" --no-build
cd "$here"

seconds="${FUZZ_SECONDS:-20}"
targets=(${FUZZ_TARGETS:-tvd_reader csv_parse render})
jobs="${FUZZ_JOBS:-1}"

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS="$flags" -DTAVELIN_FUZZ=ON -DTAVELIN_TESTS=OFF -DTAVELIN_BENCH=OFF
fi
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"
[ "$seconds" -gt 0 ] || exit 0

# Qt's font and image plug-ins are not instrumented; leaks inside them are not ours to find.
export ASAN_OPTIONS="detect_leaks=0:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
mkdir -p build-fuzz/findings
for t in "${targets[@]}"; do
  seeds=(fuzz/corpus/tvd samples)
  [ "$t" = csv_parse ] && seeds=(fuzz/corpus/csv)
  mkdir -p "build-fuzz/corpus/$t"
  echo "== fuzz_$t for ${seconds}s"
  # rss_limit: a picture bomb or a lying count must not take the machine; timeout: nor hang it.
  "build-fuzz/fuzz/fuzz_$t" "build-fuzz/corpus/$t" "${seeds[@]}" \
    -dict=fuzz/tvd.dict -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -jobs="$jobs" -workers="$jobs" -print_final_stats=1 \
    -artifact_prefix="build-fuzz/findings/$t-" 2>&1 | tail -n 25
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "fuzz_$t found a fault; see build-fuzz/findings/"; exit 1; }
done
