#!/usr/bin/env bash
# Sets everything up and runs every test (no display needed: tests use the offscreen platform).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
cd "$here"
ctest --test-dir build --output-on-failure -j"$(nproc)"
bash "$here/scripts/check-install.sh"
# Every reader fuzzed for a bounded time (about a minute), so each change is fuzzed a little.
bash "$here/scripts/fuzz.sh"
