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
targets=(${FUZZ_TARGETS:-tvd_reader csv_parse workbook render})
# libFuzzer runs jobs in worker processes only when asked for them.
parallel=()
[ "${FUZZ_JOBS:-1}" -gt 1 ] && parallel=(-jobs="$FUZZ_JOBS" -workers="$FUZZ_JOBS")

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

# Leaks are looked for, so a long run also fails on memory the program loses, but not inside the
# system's font libraries, whose caches live until the process ends (fuzz/lsan.supp).
# intercept_tls_get_addr=0, as in scripts/sanitize.sh: with Debian 12's glibc the leak checker
# can meet a stale dynamic thread-local block at exit and crash ("Tracer caught signal 11") after
# a run that found nothing. Leaks are still found without that tracking.
export ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$here/fuzz/lsan.supp:print_suppressions=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
# From inside the build folder, where parallel jobs leave their fuzz-N.log files.
cd build-fuzz
mkdir -p findings
for t in "${targets[@]}"; do
  seeds=("$here/fuzz/corpus/tvd" "$here/samples")
  dict="$here/fuzz/tvd.dict"
  [ "$t" = csv_parse ] && seeds=("$here/fuzz/corpus/csv")
  # Workbook seeds are stored, not deflated, so that mutations reach their XML.
  [ "$t" = workbook ] && seeds=("$here/fuzz/corpus/workbook") && dict="$here/fuzz/workbook.dict"
  mkdir -p "corpus/$t"
  echo "== fuzz_$t for ${seconds}s"
  # rss_limit: a picture bomb or a lying count must not take the machine; timeout: nor hang it.
  if ! "fuzz/fuzz_$t" "corpus/$t" "${seeds[@]}" \
    -dict="$dict" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 "${parallel[@]}" -print_final_stats=1 \
    -artifact_prefix="findings/$t-" >"fuzz_$t.log" 2>&1; then
    tail -n 60 "fuzz_$t.log"
    echo "fuzz_$t found a fault; its input is in build-fuzz/findings/, the log in build-fuzz/fuzz_$t.log"
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "fuzz_$t.log" || true
done
