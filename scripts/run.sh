#!/usr/bin/env bash
# Sets everything up and starts the program; a .tvd path given here is opened at start-up.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting under a virtual X server (xvfb-run)." >&2
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$here/build/tavelin" "$@"
fi
exec "$here/build/tavelin" "$@"
