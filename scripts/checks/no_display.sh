#!/usr/bin/env bash
# Started without a display (no DISPLAY, no WAYLAND_DISPLAY), the editor and an exported game
# say so in one line and exit non-zero at once instead of waiting for a window that never comes.
# Run from the repository root with the build in build/ (or $BUILD).
set -euo pipefail
source "$(dirname "$0")/lib/mvtc.sh" no_display
editor="${BUILD:-build}/src/morvellantic"

"$mvtc" new "$work/level.MVTC"
"$mvtc" export "$work/level.MVTC" "$work/game" >/dev/null

# Runs "$@" with no display; it must end within 10 s, fail, and print one line naming the cause.
expect_refusal() {
  local status=0
  env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$@" >"$work/out" 2>&1 || status=$?
  [ "$status" -ne 124 ] || fail "$1 still ran after 10 s without a display"
  [ "$status" -ne 0 ] || fail "$1 exited 0 without a display"
  [ "$(wc -l <"$work/out")" -eq 1 ] || fail "$1 printed $(wc -l <"$work/out") lines: $(cat "$work/out")"
  grep -q "no display" "$work/out" || fail "$1 did not name the cause: $(cat "$work/out")"
}
expect_refusal "$editor"
expect_refusal "$work/game"
# --check needs no display and still runs.
env -u DISPLAY -u WAYLAND_DISPLAY "$work/game" --check >/dev/null || fail "--check failed without a display"
echo "no_display: editor and game refuse to start without a display"
