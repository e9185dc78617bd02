#!/usr/bin/env bash
# Makes the pictures of the program's windows again: those the user guide shows
# (data/guide/images/) and those the software centre shows (data/screenshots/, named in the
# metainfo). They come from the program's own windows on the offscreen platform
# (tools/guideshots.cpp), so run this after a change to what a window shows, look at the
# pictures, and commit them.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

if [ ! -f build/build.ninja ]; then
  bash scripts/setup.sh --no-build
  launcher=()
  if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVELIN_WERROR=ON "${launcher[@]}"
fi
cmake --build build --target tavelin-shots

# Written aside first, so that a run that stops halfway leaves the committed pictures as they were.
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
build/tavelin-shots "$out"

mkdir -p data/guide/images data/screenshots
cp "$out"/*.png data/guide/images/
# The software centre's pictures, as data/jp.example.vantory.Tavelin.metainfo.xml.in names them.
for name in main-window cards-imported; do
  cp "$out/$name.png" data/screenshots/
done
ls -l data/guide/images/*.png data/screenshots/*.png
