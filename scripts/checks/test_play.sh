#!/usr/bin/env bash
# Test play from the editor under X: F9 exports the project into a private folder and starts the
# game in a window of its own (screenshot build/test_play_game.png) while the editor goes on; a
# second F9 replaces the running game; Shift+F9 starts the hero on the cell under the pointer;
# Game > Check level lists a broken level's problems (screenshot build/check_level.png); quitting
# the editor ends the game and leaves no file behind.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${MV_BUILD_DIR:-${BUILD:-build}}
exe=$build/src/morvellantic
make_level=$build/tests/game/game_level_make
title="Test Play Check"
for f in "$exe" "$make_level"; do
  [ -x "$f" ] || { echo "test_play: $f not built, skipped"; exit 0; }
done

home=$(mktemp -d /tmp/mv_test_play_XXXXXX)
pid=""
xvfb=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  pkill -KILL -f "$home/" 2>/dev/null || true # a test game the editor could not end
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
fail() { echo "test_play: $*" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
  display_num=$((200 + RANDOM % 100))
  Xvfb ":$display_num" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=":$display_num"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
fi
export XDG_RUNTIME_DIR="$home/run" TMPDIR="$home/run" XDG_DATA_HOME="$home/data" \
  XDG_CONFIG_HOME="$home/config" SDL_AUDIODRIVER=dummy MORVELLANTIC_NO_REGISTER=1
mkdir -m 700 "$home/run"

# A sound level (so no check list comes first) and a broken one.
cat >"$home/good.txt" <<'LEVEL'
T T T T T T T T
T S . . . . E T
T . . . . . . T
T T T T T T T T
LEVEL
cat >"$home/bad.txt" <<'LEVEL'
T T T T T T T
T S # . . E T
T T T @ M = T
T T T T T T T
LEVEL
"$make_level" --title "$title" "$home/good.txt" "$home/good.MVTC"
"$make_level" "$home/bad.txt" "$home/bad.MVTC"

# window_named NAME: the id of the first visible window so named (waits up to 30 s).
window_named() {
  local id=""
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
# game_pid: the pid of the running test game ("" when none).
game_pid() { pgrep -f "^$home/run/morvellantic-play-" | head -1 || true; }
play_folders() { find "$home/run" -maxdepth 1 -name 'morvellantic-play-*' | wc -l; }
key_to_editor() {
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  xdotool key --clearmodifiers "$1"
}

cp "$home/good.MVTC" "$home/good-before.MVTC"
"$exe" "$home/good.MVTC" >"$home/editor.log" 2>&1 &
pid=$!
win=$(window_named ".* - Morvellantic") || fail "no editor window"
sleep 0.5

# 1. F9: a game window comes up, run from a private folder; the project file is untouched.
key_to_editor F9
game=$(window_named "$title") || fail "F9 started no game window ($(cat "$home/editor.log"))"
first=$(game_pid)
[ -n "$first" ] || fail "no game process"
[ "$(play_folders)" = 1 ] || fail "expected one private game folder, found $(play_folders)"
cmp -s "$home/good.MVTC" "$home/good-before.MVTC" || fail "test play changed the project file"
# The title card: dark blue above, as the player draws it (not the editor's green).
xdotool windowraise "$game" 2>/dev/null || true
for _ in $(seq 40); do
  sleep 0.5
  import -window "$game" "$build/test_play_game.png"
  read -r top_r top_b <<<"$(convert "$build/test_play_game.png" -crop 800x60+0+0 \
    -format '%[fx:int(255*mean.r)] %[fx:int(255*mean.b)]' info:)"
  [ "$top_b" -gt $((top_r + 10)) ] && break
done
[ "$top_b" -gt $((top_r + 10)) ] || fail "the game window shows no title card (r $top_r, b $top_b)"

# 2. The editor still answers: a second F9 replaces the running game.
key_to_editor F9
for _ in $(seq 300); do
  second=$(game_pid)
  [ -n "$second" ] && [ "$second" != "$first" ] && break
  sleep 0.1
done
[ -n "$second" ] && [ "$second" != "$first" ] || fail "a second F9 did not start a new game"
kill -0 "$first" 2>/dev/null && fail "the first game still runs"
window_named "$title" >/dev/null || fail "no window for the second game"
[ "$(play_folders)" = 1 ] || fail "the first game's folder was not removed"

# 3. Shift+F9 with the pointer on cell (3, 2): the game is asked to start the hero there.
# The map view sits under the menu bar: the window's height less the client area (500 pixels:
# the 480-pixel view and the status line under it) is the bar's.
menu_bar=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {split($2, g, "x"); print g[2] - 500}')
xdotool mousemove --window "$win" $((3 * 16 + 8)) $((2 * 16 + 8 + menu_bar))
sleep 0.3
key_to_editor shift+F9
for _ in $(seq 300); do
  third=$(game_pid)
  [ -n "$third" ] && [ "$third" != "$second" ] && break
  sleep 0.1
done
[ -n "$third" ] && [ "$third" != "$second" ] || fail "Shift+F9 did not start a game"
args=$(tr '\0' ' ' <"/proc/$third/cmdline")
[[ "$args" == *"--start 3,2"* ]] || fail "Shift+F9 started: $args"

# 4. Quitting the editor ends the game and removes its folder.
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" = 0 ] || fail "the editor ended with status $status"
for _ in $(seq 50); do kill -0 "$third" 2>/dev/null || break; sleep 0.1; done
kill -0 "$third" 2>/dev/null && fail "the game outlived the editor"
[ "$(play_folders)" = 0 ] || fail "the game's folder is left behind"

# 5. Game > Check level on a broken level: the list, in a screenshot.
"$exe" "$home/bad.MVTC" >>"$home/editor.log" 2>&1 &
pid=$!
win=$(window_named ".* - Morvellantic") || fail "no editor window for the broken level"
sleep 0.5
menu_y=$(($(xdotool getwindowgeometry "$win" | awk '/Geometry/ {split($2, g, "x"); print g[2] - 500}') / 2))
xdotool mousemove --window "$win" 155 "$menu_y" click 1 # "Game", after File, Edit and View
sleep 0.5
xdotool mousemove --window "$win" 177 $((menu_y + 65)) click 1
dialog=$(window_named "Check level") || fail "Game > Check level showed nothing"
sleep 0.5
import -window root "$build/check_level.png"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers Return
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Check level$' >/dev/null || break; sleep 0.1; done
kill -TERM "$pid"
wait "$pid" || true
pid=""
[ -z "$(ls -A "$home/run" | grep -v '^Morvellantic$' || true)" ] || fail "left behind: $(ls -A "$home/run")"
echo "test_play: ok ($build/test_play_game.png, $build/check_level.png)"
