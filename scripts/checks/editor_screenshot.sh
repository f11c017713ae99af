#!/usr/bin/env bash
# Starts the editor as a user would, under X: checks that its window comes up with an 850 pixel
# wide client area, its icon and a map drawn in it, scrolls the map with a real arrow key, zooms
# it with the wheel, keeps screenshots as build/editor.png and build/editor_zoom*.png, reports
# the start-up time and the CPU use while idle, and ends it with a termination signal, which must
# quit cleanly (exit code 0, work folder removed).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${MV_BUILD_DIR:-build} # scripts/test.sh builds into build/
exe=$build/src/morvellantic
if [ ! -x "$exe" ]; then
  echo "editor_screenshot: $exe not built, skipped"
  exit 0
fi

home=$(mktemp -d /tmp/mv_editor_check_XXXXXX)
pid=""
xvfb=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
fail() { echo "editor_screenshot: $*" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
  display_num=$((200 + RANDOM % 100))
  Xvfb ":$display_num" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=":$display_num"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi

# Everything the editor writes (work folder, file-type registration) stays in the private folder.
export XDG_RUNTIME_DIR="$home" TMPDIR="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"

start_ns=$(date +%s%N)
"$exe" &
pid=$!
win=""
for _ in $(seq 500); do
  win=$(xdotool search --onlyvisible --name '^Morvellantic$' 2>/dev/null | head -1 || true)
  [ -n "$win" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the editor ended during start-up"
  sleep 0.01
done
up_ns=$(date +%s%N)
[ -n "$win" ] || fail "no window titled Morvellantic within 5 seconds"
echo "editor_screenshot: window up after $(( (up_ns - start_ns) / 1000000 )) ms"

[ -f "$home/Morvellantic/zlib1.dll" ] || fail "the work folder holds no zlib1.dll"

geometry=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {print $2}')
width=${geometry%x*}
height=${geometry#*x}
[ "$width" = 850 ] || fail "window is $geometry, expected 850 wide"
# The client area is 500 high: the 480-pixel map view and the status line under it.
[ "$height" -gt 500 ] || fail "window is $geometry, expected 500 plus a menu bar high"
menu=$((height - 500))

# The window carries the editor's own 48 x 48 icon for the title bar and task switcher.
has_icon() { xprop -id "$win" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (48 x 48)'; }
for _ in $(seq 20); do has_icon && break; sleep 0.05; done
has_icon || fail "the window has no 48 x 48 icon"
echo "editor_screenshot: window icon set (48 x 48)"

sleep 0.5 # a few frames
import -window "$win" "$build/editor.png"
colours=$(identify -format '%k' "$build/editor.png")
[ "$colours" -gt 20 ] || fail "the screenshot has only $colours colours: nothing drawn?"
echo "editor_screenshot: $build/editor.png ($geometry, $colours colours)"

# Idle: the window sits open with nothing to do.
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
sleep 3
t1=$(ticks)
echo "editor_screenshot: idle CPU $(( (t1 - t0) * 100 / (3 * hz) )) % of one core"

# A real arrow key scrolls the map: the left column of trees leaves the view.
xdotool windowfocus --sync "$win" 2>/dev/null || true
left_tile() { import -window "$win" -crop "16x16+0+$((menu + 32))" +repage "$home/$1.png"; }
left_tile before
xdotool keydown --window "$win" Right
sleep 0.3
xdotool keyup --window "$win" Right
sleep 0.2
left_tile after
if compare -metric AE "$home/before.png" "$home/after.png" null: 2>/dev/null; then
  fail "the right arrow key did not scroll the map"
fi
echo "editor_screenshot: the right arrow key scrolls the map"

# The wheel over the map zooms out: 8, 4 and 2 pixels a cell, each frame different, screenshots
# kept as build/editor_zoomN.png (the status line under the map names the zoom).
xdotool mousemove --window "$win" 300 $((menu + 200))
previous="$build/editor.png"
for px in 8 4 2; do
  xdotool click --window "$win" 5
  sleep 0.3
  import -window "$win" "$build/editor_zoom$px.png"
  if compare -metric AE "$previous" "$build/editor_zoom$px.png" null: 2>/dev/null; then
    fail "the wheel did not change the view to $px pixels a cell"
  fi
  previous="$build/editor_zoom$px.png"
done
echo "editor_screenshot: the wheel zooms out to 8, 4 and 2 pixels a cell (build/editor_zoom*.png)"

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" = 0 ] || fail "exit code $status after SIGTERM, expected 0"
[ ! -e "$home/Morvellantic" ] || fail "the work folder is still there after the end"
echo "editor_screenshot: clean end, work folder removed"
