#!/usr/bin/env bash
# Installs the built tree into a scratch prefix and checks what a desktop and a package rely on:
# every file in its place, the menu entry and the software-centre data valid, the file type
# known by its glob, and the installed program finding its samples from its own location.
# Expects a built build/ (scripts/test.sh builds it first).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
app=jp.example.vantory.Tavelin
mime_icon=application-x-vantory-tavelin

prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail=0
need() {
  if [ ! -s "$prefix/$1" ]; then
    echo "check-install: missing $1" >&2
    fail=1
  fi
}
need bin/tavelin
[ -x "$prefix/bin/tavelin" ] || { echo "check-install: bin/tavelin is not executable" >&2; fail=1; }
for f in "$here"/samples/*.tvd; do
  need "share/vantory-tavelin/Navi/$(basename "$f")"
done
# The user guide: every page and its style sheet (pictures are checked by the guide's tests).
for f in "$here"/data/guide/*.html "$here"/data/guide/*.css; do
  need "share/vantory-tavelin/guide/$(basename "$f")"
done
need share/vantory-tavelin/guide/index.html
need "share/applications/$app.desktop"
need "share/metainfo/$app.metainfo.xml"
need share/mime/packages/vantory-tavelin.xml
need "share/icons/hicolor/scalable/apps/$app.svg"
need "share/icons/hicolor/scalable/mimetypes/$mime_icon.svg"
for size in 16 22 24 32 48 64 128 256; do
  need "share/icons/hicolor/${size}x${size}/apps/$app.png"
  need "share/icons/hicolor/${size}x${size}/mimetypes/$mime_icon.png"
done
# Nothing from the build tree: no tests, benchmarks or tools, no Navi beside the installed program.
unexpected="$(find "$prefix" -type f ! -path "$prefix/bin/tavelin" ! -path "$prefix/share/*")"
if [ -n "$unexpected" ] || [ -e "$prefix/bin/Navi" ]; then
  echo "check-install: unexpected files: $unexpected $(ls -d "$prefix/bin/Navi" 2>/dev/null)" >&2
  fail=1
fi
[ "$fail" -eq 0 ] || exit 1

desktop-file-validate "$prefix/share/applications/$app.desktop"
appstreamcli validate --no-net --strict "$prefix/share/metainfo/$app.metainfo.xml" >/dev/null

# The file type, compiled as the package trigger will: *.tvd maps to it, and its icon is the one
# installed above.
# (Its note that the scratch folder is not on the search path is expected; a bad package file
# shows up as the missing entries below.)
update-mime-database "$prefix/share/mime" >/dev/null 2>&1 || true
grep -qx '[0-9]*:application/x-vantory-tavelin:\*\.tvd' "$prefix/share/mime/globs2" ||
  { echo "check-install: *.tvd is not mapped to application/x-vantory-tavelin" >&2; exit 1; }
grep -qaF '[60:application/x-vantory-tavelin]' "$prefix/share/mime/magic" ||
  { echo "check-install: the file type's magic rule was not compiled" >&2; exit 1; }

# The installed program answers on the command line without a display...
home="$prefix/home"
mkdir -p "$home"
version="$(HOME="$home" "$prefix/bin/tavelin" --version)" ||
  { echo "check-install: tavelin --version failed" >&2; exit 1; }
case "$version" in
  "Vantory Tavelin "*) ;;
  *) echo "check-install: tavelin --version printed: $version" >&2; exit 1 ;;
esac

# ...and starts its windows (and keeps running until stopped) with no display and an empty
# home, so it touches nothing of the user's.
status=0
HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
  QT_QPA_PLATFORM=offscreen timeout 5 "$prefix/bin/tavelin" >/dev/null 2>&1 || status=$?
if [ "$status" -ne 124 ]; then
  echo "check-install: the installed program ended with status $status instead of running" >&2
  exit 1
fi

# The navigator, run from <prefix>/bin, lists the installed samples: the navigator's test
# program copied beside the installed one sees the same location the program does.
cp "$build/tests/test_navigator" "$prefix/bin/"
out="$(HOME="$home" TAVELIN_INSTALLED_PREFIX="$prefix" QT_QPA_PLATFORM=offscreen \
  "$prefix/bin/test_navigator" --gtest_filter='InstalledProgram.*' 2>&1)" ||
  { echo "$out" >&2; exit 1; }
grep -q '^\[       OK \] InstalledProgram\.TheSamples' <<<"$out" ||
  { echo "$out" >&2; echo "check-install: the installed-samples test did not run" >&2; exit 1; }
grep -q '^\[       OK \] InstalledProgram\.TheGuide' <<<"$out" ||
  { echo "$out" >&2; echo "check-install: the installed-guide test did not run" >&2; exit 1; }

echo "check-install: all files in place, desktop entry, metainfo and file type valid, samples and guide found"
