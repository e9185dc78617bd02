#!/usr/bin/env bash
# Builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs
# them all; any report (memory error, leak, undefined behaviour) fails the run.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh" --no-build
cd "$here"

# -O1 keeps the build and the run quick on a small machine while the reports keep their lines.
# Undefined behaviour must stop the test, not print and carry on, or ctest would count it as a pass.
sanitize="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f build-asan/CMakeCache.txt ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS="-O1 $sanitize" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DTAVELIN_BENCH=OFF
fi
cmake --build build-asan -j"$(nproc)"

# intercept_tls_get_addr=0: the leak checker of Debian's GCC 12 follows the dynamic thread-local
# blocks it saw handed out, and with Debian 12's glibc it can meet a stale one at exit and crash
# ("Tracer caught signal 11", "DTLS ... at 0x4e3") after every test passed, depending only on how
# the test program happens to be laid out. Without the tracking, leaks are still found.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/tests/lsan.supp:print_suppressions=0"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
