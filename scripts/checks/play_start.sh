#!/usr/bin/env bash
# The player's --start X,Y (what the editor's "Play from here" passes): the hero starts on the
# given cell when he can stand there; a cell outside the map or a blocked one gives the level's
# own start; a malformed cell is a usage error. Run headless from the repository root with the
# build in build/ (or $BUILD).
set -euo pipefail
source "$(dirname "$0")/lib/mvtc.sh" play_start
make_level="${BUILD:-build}/tests/game/game_level_make"
unset DISPLAY WAYLAND_DISPLAY

# The start cell at (2, 3); trees all round, a wall at (6, 3).
cat >"$work/level.txt" <<'LEVEL'
T T T T T T T T T T T T
T . . . . . . . . . . T
T . . . . . . . . . . T
T . S . . . # . . . . T
T . . . . . . . . . . T
T T T T T T T T T T T T
LEVEL
"$make_level" "$work/level.txt" "$work/level.MVTC"
export_game "$work/level.MVTC" "$work/game.exe"

# cell_after ARGS...: the hero's cell after one tick, as "x, y".
cell_after() {
  local report
  report="$(timeout 60 "$work/game.exe" --headless --frames 1 --report "$@" 2>"$work/err")" ||
    { cat "$work/err" >&2; fail "$*: the game failed"; }
  python3 -c 'import json,sys; c=json.loads(sys.argv[1])["cell"]; print(f"{c[0]}, {c[1]}")' \
    "$report"
}

while IFS='|' read -r args want; do
  # shellcheck disable=SC2086
  got="$(cell_after $args)"
  [ "$got" = "$want" ] || fail "${args:-no --start}: the hero is on $got, expected $want"
done <<'CASES'
--start 9,1|9, 1
--start 4,4|4, 4
--start 20,3|2, 3
--start -1,2|2, 3
--start 6,3|2, 3
--start 0,0|2, 3
CASES
[ "$(cell_after)" = "2, 3" ] || fail "without --start the hero is not on the start cell"

for bad in "5" "5," ",5" "a,b" "5,5,5" "5;5"; do
  set +e
  "$work/game.exe" --headless --frames 1 --start "$bad" >/dev/null 2>"$work/err"
  status=$?
  set -e
  [ "$status" = 2 ] || fail "--start $bad: status $status, expected 2"
  grep -q -- "--start needs a cell" "$work/err" || fail "--start $bad: $(cat "$work/err")"
done
echo "play_start: ok"
