#!/usr/bin/env bash
# The fight's look in an exported game under X: staged moments (tests/player/effects_stage) of a
# swing and its hits with blood on and off, a bomb's fuse and explosion, a gate, a chest and a box
# changing, and the map view from above. Each picture must differ from the calm scene where the
# effect is; blood on must show red where blood off does not. The pictures stay in build/:
# game_effects_*.png. Run from the repository root with the build in build/ (or $BUILD) and
# DISPLAY set.
set -euo pipefail
source "$(dirname "$0")/lib/mvtc.sh" game_effects
build="${BUILD:-build}"
make_level="$build/tests/game/game_level_make"
stage="$build/tests/player/effects_stage"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
if [ -z "${DISPLAY:-}" ]; then
  echo "game_effects: skipped: no DISPLAY"
  exit 0
fi

# The stages place everything around the start: a knight and a wolf to fight, a locked gate
# with a chest and a key behind it, a box to slide, open ground for the bomb.
cat >"$work/level.txt" <<'LEVEL'
TTTTTTTTTTTTTTT
T.............T
T..n.......w..T
T.............T
T....##=##....T
T.....$.k.....T
T........o....T
T.............T
T.............T
T.............T
T......S......T
T.............T
T.............T
TTTTTTTTTTTTTTT
LEVEL

# export BLOOD: the level with the blood switch, exported to $work/game-BLOOD.
export_level() {
  "$make_level" --set "blood=$1" "$work/level.txt" "$work/level-$1.MVTC"
  export_game "$work/level-$1.MVTC" "$work/game-$1"
}
# shoot BLOOD STAGE PNG: the staged moment's last frame.
shoot() {
  timeout 120 "$stage" "$work/game-$1" "$2" "$3" 2>"$work/err" ||
    { cat "$work/err" >&2; fail "stage $2 did not run"; }
  [ -f "$3" ] || fail "no frame from stage $2"
}
# red PNG GEOMETRY: how much red outweighs green there, 0..255.
red() { convert "$1" -crop "$2" -format "%[fx:int(255*max(0,mean.r-mean.g))]" info:; }
# changed A B: pixels that differ clearly.
changed() {
  local d
  d="$(compare -metric AE -fuzz 12% "$1" "$2" null: 2>&1 || true)"
  echo "${d%%.*}"
}

export_level 1
export_level 0
shoot 1 fight "$build/game_effects_fight_blood.png"
shoot 0 fight "$build/game_effects_fight_noblood.png"
shoot 1 explosion "$build/game_effects_explosion.png"
shoot 1 opened "$build/game_effects_opened.png"
shoot 1 mapview "$build/game_effects_mapview.png"
timeout 120 "$work/game-1" --frames 30 --screenshot "$work/calm.png" 2>"$work/err" ||
  { cat "$work/err" >&2; fail "the calm scene did not run"; }

# Blood: the hurt hero's red screen edge and the spray; none of it without blood.
with="$(red "$build/game_effects_fight_blood.png" 800x40+0+0)"
without="$(red "$build/game_effects_fight_noblood.png" 800x40+0+0)"
[ "$with" -gt $((without + 20)) ] || fail "no red edge with blood ($with against $without)"
[ "$(changed "$build/game_effects_fight_blood.png" "$build/game_effects_fight_noblood.png")" -gt 2000 ] ||
  fail "blood on and off look the same"
for shot in explosion opened mapview; do
  n="$(changed "$work/calm.png" "$build/game_effects_$shot.png")"
  [ "$n" -gt 5000 ] || fail "$shot changed only $n pixels of the calm scene"
done
echo "game_effects: ok (build/game_effects_*.png)"
