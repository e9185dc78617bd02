#!/usr/bin/env bash
# Fails when a C++ file is not laid out as .clang-format says.
#   check-format.sh        every C++ file of the tree (the tree is formatted, so this needs no base
#                          commit and works on a shallow clone or an unpacked archive)
#   check-format.sh REV    only the files changed since REV, committed or not
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "clang-format is missing: run bash scripts/setup.sh --no-build" >&2
  exit 1
fi
if [ $# -gt 0 ]; then
  mapfile -d '' files < <(git diff -z --name-only --diff-filter=d "$1" -- '*.cpp' '*.h'
                          git ls-files -z --others --exclude-standard -- '*.cpp' '*.h')
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # New files not yet added count too, so a check before committing sees them.
  mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -d '' files < <(find . \( -path './build*' -o -path ./.git \) -prune -o \
                               \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
existing=()
for f in "${files[@]}"; do
  # A file deleted in the working tree is still listed by git until the deletion is staged.
  [ -f "$f" ] && existing+=("$f")
done
if [ ${#existing[@]} -eq 0 ]; then
  echo "Formatting: no C++ file to check."
  exit 0
fi
if ! clang-format --dry-run --Werror "${existing[@]}"; then
  echo "Not formatted: run clang-format -i on the files named above." >&2
  exit 1
fi
echo "Formatting: ${#existing[@]} files checked, all formatted."
