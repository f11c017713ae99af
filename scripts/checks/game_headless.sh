#!/usr/bin/env bash
# An exported level played without a display: `--headless --replay FILE --report` on the real
# game. The hero walks from the start into a wall and stops before it; a second script walks
# round the wall; --frames cuts a script short; a bad script is refused naming its line. Run from
# the repository root with the build in build/ (or $BUILD).
set -euo pipefail
source "$(dirname "$0")/lib/mvtc.sh" game_headless
make_level="${BUILD:-build}/tests/game/game_level_make"
unset DISPLAY WAYLAND_DISPLAY # the game must not need one

# Start at (2, 3) facing east, the most open way; a wall at (6, 3) across the path.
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

cat >"$work/into-wall.txt" <<'SCRIPT'
# east from the start until the wall stops the hero
hold forward 100
SCRIPT
cat >"$work/round-wall.txt" <<'SCRIPT'
face south
hold forward 20        # one cell south, below the wall's row
face east
hold forward run 60    # five cells east at run speed, past the wall
face north
hold forward 20        # back to the start's row
face east
hold forward 30        # on east, a cell and a half
SCRIPT

# play SCRIPT [OPTIONS...]: the report of a headless run; fails on a non-zero status.
play() {
  local script="$1"
  shift
  timeout 60 "$work/game.exe" --headless --replay "$script" --report "$@" 2>"$work/err" ||
    { cat "$work/err" >&2; fail "$(basename "$script"): the game failed"; }
}

# expect REPORT FIELD VALUE: the report's field, as JSON text, must read VALUE.
expect() {
  local got
  got="$(python3 -c 'import json,sys; print(json.dumps(json.loads(sys.argv[1])[sys.argv[2]]))' "$1" "$2")"
  [ "$got" = "$3" ] || fail "$2 is $got, expected $3 in: $1"
}

report="$(play "$work/into-wall.txt")"
expect "$report" result '"playing"'
expect "$report" ticks 100
expect "$report" life 100
expect "$report" cell '[5, 3]'
expect "$report" heading 90
expect "$report" position '[5.7, 3.5]'

report="$(play "$work/round-wall.txt")"
expect "$report" ticks 134
expect "$report" cell '[9, 3]'
expect "$report" heading 90
expect "$report" position '[9, 3.5]'

report="$(play "$work/into-wall.txt" --frames 10)"
expect "$report" ticks 10
expect "$report" position '[3, 3.5]'

# A bad script: status 1 and the line named, no report.
printf 'hold forward 5\njump 3\n' >"$work/bad.txt"
status=0
"$work/game.exe" --headless --replay "$work/bad.txt" --report >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 1 ] || fail "a bad script gave status $status"
grep -q 'line 2: unknown command: "jump 3"' "$work/err" || fail "no line named: $(cat "$work/err")"
[ ! -s "$work/out" ] || fail "a report after a bad script: $(cat "$work/out")"
# The game's private folder is gone after every run.
[ -z "$(ls -A "$work/tmp")" ] || fail "files left behind: $(ls -A "$work/tmp")"
echo "game_headless: ok"
