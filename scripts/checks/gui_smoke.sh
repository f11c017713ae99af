#!/usr/bin/env bash
# Runs the GUI smoke program (one gadget of every kind, a menu bar, a screen, a tooltip) on the
# display scripts/test.sh started, takes a screenshot into build/gui_smoke.png and fails when the
# program fails or no screenshot could be taken.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${MV_BUILD_DIR:-build}" # the build folder (scripts/test.sh: build)
program=$build/tests/gui_smoke/gui_smoke
if [ ! -x "$program" ]; then echo "gui_smoke: $program is not built"; exit 1; fi
if [ -z "${DISPLAY:-}" ]; then echo "gui_smoke: no display"; exit 1; fi

rm -f "$build/gui_smoke.png"
"$program" --seconds 4 >"$build/gui_smoke.log" 2>&1 &
pid=$!
sleep 2.5 # the window is up and has drawn a few frames
if command -v import >/dev/null 2>&1; then
  import -window root "$build/gui_smoke.png" || true
else
  xwd -root -silent | convert xwd:- "$build/gui_smoke.png" || true
fi
status=0
wait "$pid" || status=$?
cat "$build/gui_smoke.log"
if [ "$status" -ne 0 ]; then echo "gui_smoke: the program failed ($status)"; exit 1; fi
if [ ! -s "$build/gui_smoke.png" ]; then echo "gui_smoke: no screenshot"; exit 1; fi
echo "gui_smoke: screenshot in $build/gui_smoke.png"
