#!/usr/bin/env bash
# The exported game in 3D under X: a level with every object opens into the 3D view (sky above,
# grass below, the hero in the middle), a scripted walk moves the hero, and every screen effect
# of the game options (1..7) gives a frame different from none. The pictures stay in build/:
# game_scene.png, game_scene_walk.png, game_scene_effect_N.png. Run from the repository root with
# the build in build/ (or $BUILD) and DISPLAY set.
set -euo pipefail
source "$(dirname "$0")/lib/mvtc.sh" game_scene
build="${BUILD:-build}"
make_level="$build/tests/game/game_level_make"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
if [ -z "${DISPLAY:-}" ]; then
  echo "game_scene: skipped: no DISPLAY"
  exit 0
fi

# Every object, the hero starting at the bottom looking north over them.
cat >"$work/level.txt" <<'LEVEL'
TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT
T............................T
T..T..b..P....L......F.......T
T............................T
T...####=####.......;........T
T...#.......#.......;..i.....T
T...#...k...-.......;........T
T...#.......#................T
T...####!####...~~~~~~.......T
T............................T
T..$....+....M....o..O.......T
T............................T
T..w.....n.......N.....^..*..T
T............................T
T.......@.......HHHH|HHHH....T
T............................T
T...........E................T
T............................T
T.............S..............T
T............................T
T............................T
T............................T
T............................T
TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT
LEVEL

# export N: the level with screen effect N, exported to $work/game-N.
export_level() {
  "$make_level" --shader "$1" "$work/level.txt" "$work/level-$1.MVTC"
  export_game "$work/level-$1.MVTC" "$work/game-$1"
}
# shoot N PNG [OPTIONS...]: the last frame of a scripted run of game N.
shoot() {
  local n="$1" png="$2"
  shift 2
  timeout 120 "$work/game-$n" --screenshot "$png" "$@" 2>"$work/err" ||
    { cat "$work/err" >&2; fail "game $n did not run"; }
  [ -f "$png" ] || fail "no frame from game $n"
}
# mean PNG GEOMETRY CHANNEL: the channel's mean, 0..255, over the region.
mean() { convert "$1" -crop "$2" -format "%[fx:int(255*mean.$3)]" info:; }

export_level 0
shoot 0 "$build/game_scene.png" --frames 30
[ "$(identify -format '%wx%h' "$build/game_scene.png")" = "800x600" ] || fail "not 800 x 600"
[ "$(mean "$build/game_scene.png" 800x120+0+0 b)" -gt "$(mean "$build/game_scene.png" 800x120+0+0 r)" ] ||
  fail "no sky at the top"
[ "$(mean "$build/game_scene.png" 800x200+0+400 g)" -gt "$(mean "$build/game_scene.png" 800x200+0+400 r)" ] ||
  fail "no grass at the bottom"
# The hero stands in the middle of the lower half: not the grass around him.
hero="$(mean "$build/game_scene.png" 80x120+360+400 g)"
side="$(mean "$build/game_scene.png" 80x120+40+400 g)"
[ "$hero" -lt "$side" ] || fail "no hero in the middle (green $hero, beside him $side)"

# A walk north and a turn: the picture changes and the report says where the hero went.
printf 'hold forward 60\nhold turn-right 30\n' >"$work/walk.txt"
report="$(timeout 120 "$work/game-0" --replay "$work/walk.txt" --report \
  --screenshot "$build/game_scene_walk.png")" || fail "the scripted walk failed"
grep -q '"cell": \[14, 15\]' <<<"$report" || fail "the walk ended elsewhere: $report"
grep -q '"heading": 90' <<<"$report" || fail "the walk did not turn: $report"
difference="$(compare -metric AE -fuzz 10% "$build/game_scene.png" "$build/game_scene_walk.png" null: 2>&1 || true)"
[ "${difference%%.*}" -gt 50000 ] || fail "walking changed only $difference pixels"

# Each screen effect differs clearly from the plain frame.
for n in 1 2 3 4 5 6 7; do
  export_level "$n"
  shoot "$n" "$build/game_scene_effect_$n.png" --frames 30
  changed="$(compare -metric AE -fuzz 4% "$build/game_scene.png" "$build/game_scene_effect_$n.png" null: 2>&1 || true)"
  [ "${changed%%.*}" -gt 8000 ] || fail "screen effect $n changed only $changed pixels"
done
echo "game_scene: ok (build/game_scene*.png)"
