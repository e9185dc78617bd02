#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12, then builds.
# Idempotent: with everything present it only runs an incremental build.
# With --no-build it only installs (the sanitizer build uses its own folder).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
  qt6-image-formats-plugins libheif-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libzint-dev libzxing-dev libzip-dev
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-noto-cjk
  xvfb xauth
  clang-format ccache
  clang libclang-rt-14-dev
  librsvg2-bin desktop-file-utils appstream dpkg-dev
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

[ "${1:-}" = "--no-build" ] && exit 0

# Warnings are errors here: the tree builds clean, and a new warning should stop the build
# rather than scroll past. A build folder made before that option existed is set up again.
if ! grep -qs '^TAVELIN_WERROR:BOOL=ON$' build/CMakeCache.txt; then
  launcher=()
  # ccache makes a repeated build on the same machine (CI, a second clone) mostly cache hits.
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVELIN_WERROR=ON "${launcher[@]}"
fi
cmake --build build -j"$(nproc)"
