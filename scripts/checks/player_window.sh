#!/usr/bin/env bash
# The game player's window under X: a constructed game opens a window titled with the game's
# title, draws title and logo (screenshot into build/player_window.png), shows its main menu over
# the level on Space (build/player_window_menu.png), the start message on "Start", the level on a
# key (build/player_window_play.png) and the pause menu on Escape, whose "Quit" ends it; it closes
# by itself after --frames, on Escape at the title card and on the close box, keeps the player's
# options in $XDG_CONFIG_HOME, and leaves no files behind.
# Run from the repository root with the build in build/ (or $BUILD) and DISPLAY set.
set -euo pipefail
build="${BUILD:-build}"
player="$build/player/Morvellantic.exe"
engine="$build/engine/R3IEngine.dll"
maker="$build/tests/player/player_make_game"
shot="$build/player_window.png"
title="Crypt of the Window Check"
fail() { echo "player_window: $*" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
  echo "player_window: skipped: no DISPLAY"
  exit 0
fi
for f in "$player" "$engine" "$maker"; do [ -x "$f" ] || [ -f "$f" ] || fail "missing $f"; done

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/tmp"
export TMPDIR="$work/tmp"
unset XDG_RUNTIME_DIR
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export XDG_CONFIG_HOME="$work/config"

# A logo and, when the build has made it, the real asset archive.
convert -size 360x180 gradient:'#f0c050-#803020' -fill '#203050' -draw 'circle 180,90 180,30' \
  "$work/logo.png"
data_args=()
[ -f "$build/assets/Data.dat" ] && data_args=(--data "$build/assets/Data.dat")
"$maker" "$work/game.exe" --player "$player" --engine "$engine" "${data_args[@]}" \
  --logo "$work/logo.png" --title "$title" \
  --message "Find the golden key and leave the crypt before the torches burn out."

# Waits (up to 20 s) for the window named $title and prints its id.
window_of() {
  local id=""
  for _ in $(seq 200); do
    id="$(xdotool search --name "^${title}\$" 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Waits (up to 20 s) for process $1 to end and returns its exit status.
wait_for() {
  for _ in $(seq 200); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$1" 2>/dev/null && fail "the player did not close"
  wait "$1"
}

# 1. The title card waits for the player; Space opens the main menu over the level, "Start" the
# start message, a key the level (a 3D view with the HUD), Escape the pause menu.
"$work/game.exe" &
pid=$!
pids+=("$pid")
id="$(window_of)" || fail "no window titled \"$title\""
# snap PNG: a picture of the window once it shows something (a loaded machine may take seconds
# for the first frame); fails when it stays empty for 20 s.
snap() {
  local spread=0
  for _ in $(seq 40); do
    sleep 0.5
    import -window "$id" "$1"
    spread="$(convert "$1" -colorspace Gray -format '%[fx:standard_deviation]' info:)"
    awk -v s="$spread" 'BEGIN { exit !(s > 0.05) }' && return 0
  done
  fail "the window looks empty (spread $spread)"
}
snap "$shot"
size="$(identify -format '%wx%h' "$shot")"
[ "$size" = "800x600" ] || fail "the window is $size, not 800x600"
# The logo's orange fills the middle band left of its circle; the background above is dark blue.
mid="$(convert "$shot" -format '%[fx:int(255*p{100,200}.r)] %[fx:int(255*p{100,200}.b)]' info:)"
top="$(convert "$shot" -format '%[fx:int(255*p{20,20}.b)] %[fx:int(255*p{20,20}.r)]' info:)"
read -r mid_r mid_b <<<"$mid"
read -r top_b top_r <<<"$top"
[ "$mid_r" -gt "$mid_b" ] || fail "no logo in the middle (r $mid_r, b $mid_b)"
[ "$top_b" -gt "$top_r" ] || fail "the background is not blue (b $top_b, r $top_r)"
xdotool windowfocus --sync "$id" 2>/dev/null || true
xdotool key --clearmodifiers space
# The menu: a dark panel in the middle, the level around it.
menu="$build/player_window_menu.png"
for _ in $(seq 40); do
  sleep 0.5
  import -window "$id" "$menu"
  read -r panel_l side_g side_r <<<"$(convert "$menu" -format \
    '%[fx:int(255*p{400,330}.intensity)] %[fx:int(255*p{40,560}.g)] %[fx:int(255*p{40,560}.r)]' info:)"
  [ "$panel_l" -lt 60 ] && [ "$side_g" -gt "$side_r" ] && break
done
[ "$panel_l" -lt 60 ] && [ "$side_g" -gt "$side_r" ] ||
  fail "no menu over the level after Space (panel $panel_l, ground g $side_g r $side_r)"
xdotool key --clearmodifiers Return # "Start": the start message
sleep 1
xdotool key --clearmodifiers space # past the message
# The level: sky above (more blue than red), grass below (more green than red or blue), on
# average, now without the dark panel.
play="$build/player_window_play.png"
for _ in $(seq 40); do
  sleep 0.5
  import -window "$id" "$play"
  read -r low_r low_g low_b <<<"$(convert "$play" -crop 800x300+0+300 \
    -format '%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)]' info:)"
  [ "$low_g" -gt "$low_r" ] && [ "$low_g" -gt "$low_b" ] && [ "$low_g" -gt 80 ] && break
done
[ "$low_g" -gt "$low_r" ] && [ "$low_g" -gt "$low_b" ] && [ "$low_g" -gt 80 ] ||
  fail "no ground after the menu (r $low_r, g $low_g, b $low_b)"
read -r sky_b sky_r <<<"$(convert "$play" -crop 800x150+0+0 -format '%[fx:int(255*mean.b)] %[fx:int(255*mean.r)]' info:)"
[ "$sky_b" -gt "$sky_r" ] || fail "no sky after the menu (b $sky_b, r $sky_r)"
# Escape pauses; "Quit" (Up from "Resume") leaves.
xdotool key --clearmodifiers Escape
sleep 1
xdotool key --clearmodifiers Up
sleep 0.3
xdotool key --clearmodifiers Return
wait_for "$pid" || fail "Quit ended the game with an error"

# 1b. A run of a fixed number of ticks plays the level at once and keeps its last frame.
"$work/game.exe" --frames 30 --screenshot "$work/frame.png" || fail "the timed run failed"
[ -f "$work/frame.png" ] || fail "no frame was saved"

# 2. Escape at the title card closes the window.
"$work/game.exe" &
pid=$!
pids+=("$pid")
id="$(window_of)" || fail "no window for the Escape run"
xdotool windowfocus --sync "$id" 2>/dev/null || true
sleep 0.3
xdotool key --clearmodifiers Escape
wait_for "$pid" || fail "Escape ended the game with an error"

# 3. The close box (the window manager's WM_DELETE_WINDOW message) closes it too.
"$work/game.exe" &
pid=$!
pids+=("$pid")
id="$(window_of)" || fail "no window for the close-box run"
python3 - "$id" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
d = x.XOpenDisplay(None)
e = ClientMessage()
e.type, e.window, e.format = 33, int(sys.argv[1]), 32  # 33: ClientMessage
e.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, e.window, 0, 0, ctypes.byref(e))
x.XFlush(d)
PY
wait_for "$pid" || fail "the close box ended the game with an error"

# 4. Nothing of the three runs stays in the temp folder; no options were written, since none
# were changed.
[ ! -e "$work/config" ] || fail "options written without a change: $(ls -R "$work/config")"
[ -z "$(ls -A "$work/tmp")" ] || fail "files left behind: $(ls -A "$work/tmp")"
echo "player_window: ok ($shot)"
