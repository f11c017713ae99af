#!/usr/bin/env bash
# The exported game's menus, messages and HUD under X, from scripted runs (--menu shows a screen
# on the last frame): the main menu, the pause menu, the options, the start message and the
# credits over the level; the HUD with the conditions that are on, the keys held and a sign's
# text; the win and lose messages with "Play again" / "Quit" at the end of a game. Scripted runs
# keep the default options and write none. The pictures stay in build/: game_flow_<screen>.png.
# Run from the repository root with the build in build/ (or $BUILD) and DISPLAY set.
set -euo pipefail
source "$(dirname "$0")/lib/mvtc.sh" game_flow
build="${BUILD:-build}"
make_level="$build/tests/game/game_level_make"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export XDG_CONFIG_HOME="$work/config"
if [ -z "${DISPLAY:-}" ]; then
  echo "game_flow: skipped: no DISPLAY"
  exit 0
fi

# A sign and a key north of the start, a wolf and a chest: three conditions that can hold and
# one that cannot (three chests).
cat >"$work/hud.txt" <<'LEVEL'
TTTTTTTTTTTT
T..........T
T...M....w.T
T...k......T
T...S...$..T
T..........T
TTTTTTTTTTTT
LEVEL
# The end two cells north of the start; spikes north of another start.
printf 'TTTTTTT\nT..E..T\nT.....T\nT..S..T\nT.....T\nTTTTTTT\n' >"$work/win.txt"
printf 'TTTTTTT\nT.....T\nT..^..T\nT..S..T\nT.....T\nTTTTTTT\n' >"$work/lose.txt"

# game NAME DRAWING [game_level_make options...]: the level exported as $work/NAME.
game() {
  local name="$1" drawing="$2"
  shift 2
  "$make_level" --title "Flow Check" "$@" "$work/$drawing" "$work/$name.MVTC"
  export_game "$work/$name.MVTC" "$work/$name"
}
# shoot GAME SCREEN [OPTIONS...]: the last frame of a scripted run as build/game_flow_SCREEN.png;
# prints the run's report.
shoot() {
  local name="$1" png="$build/game_flow_$2.png"
  shift 2
  timeout 120 "$work/$name" --report --screenshot "$png" "$@" 2>"$work/err" ||
    { cat "$work/err" >&2; fail "$name did not run"; }
  [ "$(identify -format '%wx%h' "$png")" = "800x600" ] || fail "$png is not 800 x 600"
}
# stat PNG GEOMETRY EXPRESSION: an fx statistic over the region, 0..255.
stat() { convert "$build/game_flow_$1.png" -crop "$2" -format "%[fx:int(255*$3)]" info:; }

game hud hud.txt --set winKillAll=1 --set winTreasureCount=3 --set winLifeSeconds=60 \
  --set "startMessage=Find the key, then the chest beyond the wolf." --set showCredits=1 \
  --text "4,2,Beware of the wolf in the east. A chest lies beyond it, and the key at your feet opens the old gate."
game win win.txt --set "winMessage=Well done! The crypt is yours."
game lose lose.txt --set winReachEnd=0 --set winLifeSeconds=600

# The menus over the dimmed level: a dark panel in the middle, lit text on it, grass around.
shoot hud level --frames 5 >/dev/null
for screen in main pause options confirm; do
  shoot hud "$screen" --frames 5 --menu "$screen" >/dev/null
  panel="$(stat "$screen" 300x40+250+330 mean.intensity)"
  text="$(stat "$screen" 500x200+150+200 maxima.intensity)"
  [ "$panel" -lt 70 ] || fail "$screen: no dark panel in the middle (intensity $panel)"
  [ "$text" -gt 180 ] || fail "$screen: no text on the panel (brightest $text)"
done
# The start message and the credits.
shoot hud start --frames 5 --menu start >/dev/null
[ "$(stat start 640x60+80+160 maxima.intensity)" -gt 180 ] || fail "no start message"
shoot hud credits --frames 5 --menu credits >/dev/null
[ "$(stat credits 800x600+0+0 mean.intensity)" -lt 40 ] || fail "the credits are not on a dark screen"
[ "$(stat credits 800x600+0+0 maxima.intensity)" -gt 180 ] || fail "the credits show no text"

# The HUD: the key picked up north of the start, the sign's paper at the bottom, the conditions
# top right with the impossible one in red.
printf 'face north\nhold forward 20\nwait 40\n' >"$work/hud.rpl"
shoot hud hud --replay "$work/hud.rpl" >/dev/null
paper="$(stat hud 300x30+250+530 mean.r)"
[ "$paper" -gt 200 ] || fail "no sign text box at the bottom (red $paper)"
red="$(convert "$build/game_flow_hud.png" -crop 340x120+460+10 -fx 'r>0.85 && g<0.6 && b<0.55' \
  -format '%[fx:int(w*h*mean)]' info:)"
[ "$red" -gt 100 ] || fail "no impossible condition in red ($red pixels)"
key="$(convert "$build/game_flow_hud.png" -crop 40x40+12+56 -fx 'r>0.8 && g>0.65 && b<0.45' \
  -format '%[fx:int(w*h*mean)]' info:)"
[ "$key" -gt 30 ] || fail "no key under the life bar ($key pixels)"

# The end: the message on a dark panel over the sky and its menu ("Play again" lit in gold)
# above the hero; the world animates on after the result.
# end_screen PNG: the panel's last heading line and the lit item.
end_screen() {
  local head text bar_r bar_b
  head="$(stat "$1" 500x30+150+125 mean.intensity)"
  text="$(stat "$1" 500x30+150+125 maxima.intensity)"
  bar_r="$(stat "$1" 300x24+250+190 mean.r)"
  bar_b="$(stat "$1" 300x24+250+190 mean.b)"
  [ "$head" -lt 110 ] && [ "$text" -gt 180 ] || fail "$1: no message (panel $head, text $text)"
  [ "$bar_r" -gt 70 ] && [ "$bar_r" -gt $((bar_b + 25)) ] ||
    fail "$1: no lit \"Play again\" (r $bar_r, b $bar_b)"
}
printf 'face north\nhold forward 44\nwait 90\n' >"$work/win.rpl"
report="$(shoot win win --replay "$work/win.rpl")"
grep -q '"result": "won"' <<<"$report" || fail "the walk to the end did not win: $report"
end_screen win
printf 'face north\nhold forward 20\nwait 300\n' >"$work/lose.rpl"
report="$(shoot lose lose --replay "$work/lose.rpl")"
grep -q '"result": "lost"' <<<"$report" || fail "the spikes did not kill: $report"
end_screen lose
# The same level before its end shows neither.
shoot win before --frames 5 >/dev/null
if (end_screen before) 2>/dev/null; then fail "an end screen before the end"; fi

[ ! -e "$work/config" ] || fail "a scripted run wrote options: $(ls -R "$work/config")"
echo "game_flow: ok (build/game_flow_*.png)"
