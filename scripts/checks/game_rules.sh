#!/usr/bin/env bash
# Exported levels played to their end without a display (`--headless --replay --report`): one won
# by walking to the end, one by a key, a locked gate and a chest, one lost to a knight, one won by
# surviving five seconds. Run from the repository root with the build in build/ (or $BUILD).
set -euo pipefail
source "$(dirname "$0")/lib/mvtc.sh" game_rules
make_level="${BUILD:-build}/tests/game/game_level_make"
unset DISPLAY WAYLAND_DISPLAY

# level NAME DRAWING [game_level_make options...]: exports the drawing as $work/NAME.exe. (A new
# map has "walk to End" on: levels about other goals turn it off.)
level() {
  local name="$1" drawing="$2"
  shift 2
  printf '%s\n' "$drawing" >"$work/$name.txt"
  "$make_level" "$@" "$work/$name.txt" "$work/$name.MVTC"
  export_game "$work/$name.MVTC" "$work/$name.exe"
}

# play NAME SCRIPT: the report of a headless run of $work/NAME.exe.
play() {
  printf '%s\n' "$2" >"$work/$1.script"
  timeout 120 "$work/$1.exe" --headless --replay "$work/$1.script" --report 2>"$work/err" ||
    { cat "$work/err" >&2; fail "$1: the game failed"; }
}

# expect NAME REPORT FIELD VALUE: the report's field, as JSON text, must read VALUE.
expect() {
  local got
  got="$(python3 -c 'import json,sys; print(json.dumps(json.loads(sys.argv[1])[sys.argv[2]]))' "$2" "$3")"
  [ "$got" = "$4" ] || fail "$1: $3 is $got, expected $4 in: $2"
}

# Walk east to the end.
level end "T T T T T T T T
T S . . . . E T
T T T T T T T T" --set winReachEnd=1
report="$(play end "hold forward 120")"
expect end "$report" result '"won"'
expect end "$report" conditions '[{"goal": "reach_end", "done": 1, "need": 1, "holds": true, "possible": true}]'

# The key on the way opens the gate; the chest behind it is the goal.
level chest "T T T T T T T T T T
T S . k . ! . . \$ T
T T T T T T T T T T" --set winTreasureCount=1 --set winReachEnd=0
report="$(play chest "hold forward 240")"
expect chest "$report" result '"won"'
expect chest "$report" keys 0
expect chest "$report" treasure 1

# Without the key the gate stays shut: no chest, still playing.
level nokey "T T T T T T T T T T
T S . . . ! . . \$ T
T T T T T T T T T T" --set winTreasureCount=1 --set winReachEnd=0
report="$(play nokey "hold forward 240")"
expect nokey "$report" result '"playing"'
expect nokey "$report" treasure 0

# Shut in with a knight that strikes until the hero falls.
level knight "T T T T T
T S n . T
T T T T T" --set winKillAll=1 --set winReachEnd=0
report="$(play knight "wait 1800")"
expect knight "$report" result '"lost"'
expect knight "$report" life 0
expect knight "$report" creatures_left 1

# Five seconds alone in a field.
level survive "T T T T T
T . S . T
T T T T T" --set winLifeSeconds=5 --set winReachEnd=0
report="$(play survive "wait 299")"
expect survive "$report" result '"playing"'
report="$(play survive "wait 301")"
expect survive "$report" result '"won"'
expect survive "$report" conditions '[{"goal": "survive", "done": 300, "need": 300, "holds": true, "possible": true}]'
echo "game_rules: ok"
