#!/usr/bin/env bash
# mvtc check and mvtc render: a sound level is clean (status 0), a level with problems lists each
# one naming its cell in text and JSON (status 1), a project that cannot be read is status 2 with
# a clear line; render writes a PNG of the map's size at the asked cell size, refuses absurd sizes
# and leaves no half file. Run from the repository root with the build in build/ (or $BUILD).
set -euo pipefail
source "$(dirname "$0")/lib/mvtc.sh" mvtc_check
make_level="${BUILD:-build}/tests/game/game_level_make"

# status CMD...: the exit status of a command that may fail.
status() {
  set +e
  "$@" >"$work/out" 2>"$work/err"
  local s=$?
  set -e
  echo "$s"
}

cat >"$work/good.txt" <<'LEVEL'
T T T T T T
T S . . E T
T T T T T T
LEVEL
# Start walled in, a beamer (0, 0 by default) into a tree, a sign without text, a gate, no key.
cat >"$work/bad.txt" <<'LEVEL'
T T T T T T T
T S # . . E T
T T T @ M = T
T T T T T T T
LEVEL
"$make_level" "$work/good.txt" "$work/good.MVTC"
"$make_level" "$work/bad.txt" "$work/bad.MVTC"

[ "$(status "$mvtc" check "$work/good.MVTC")" = 0 ] || fail "a sound level: $(cat "$work/out")"
grep -q "no problems" "$work/out" || fail "a sound level says: $(cat "$work/out")"

[ "$(status "$mvtc" check "$work/bad.MVTC")" = 1 ] || fail "problems but status is not 1"
for line in "No end can be reached from the start at 1, 1" \
  "Beamer at 3, 2: its target 0, 0 is not walkable (tree)" "MSG at 4, 2 has no text" \
  "1 locked gate but no key (first gate at 5, 2)"; do
  grep -qF "bad.MVTC: $line" "$work/out" || fail "missing \"$line\" in: $(cat "$work/out")"
done

[ "$(status "$mvtc" check --json "$work/bad.MVTC")" = 1 ] || fail "--json: status is not 1"
python3 - "$work/out" <<'PY' || fail "check --json is wrong: $(cat "$work/out")"
import json, sys
d = json.load(open(sys.argv[1]))
got = [(p["kind"], p["cell"]) for p in d["problems"]]
assert got == [("end_unreachable", [1, 1]), ("beamer_blocked", [3, 2]), ("sign_empty", [4, 2]),
               ("gates_keys", [5, 2])], got
PY
[ "$(status "$mvtc" check --json "$work/good.MVTC")" = 0 ] || fail "--json on a sound level"
python3 -c 'import json,sys; assert json.load(open(sys.argv[1]))["problems"] == []' "$work/out" ||
  fail "--json on a sound level: $(cat "$work/out")"

# Unreadable projects: status 2 and one clear line.
echo "not a project" >"$work/junk.MVTC"
[ "$(status "$mvtc" check "$work/junk.MVTC")" = 2 ] || fail "a damaged project is not status 2"
grep -q "not a valid pack file" "$work/err" || fail "damaged: $(cat "$work/err")"
[ "$(status "$mvtc" check "$work/missing.MVTC")" = 2 ] || fail "a missing project is not status 2"
grep -q "cannot read" "$work/err" || fail "missing: $(cat "$work/err")"
[ "$(status "$mvtc" check)" = 2 ] || fail "no project is not a usage error"

# render: the default is 4 pixels a cell (a drawing is padded with trees to 50 x 50).
"$mvtc" render "$work/good.MVTC" "$work/good.png"
[ "$(identify -format '%wx%h' "$work/good.png")" = "200x200" ] || fail "--cell 4 is not 200x200"
"$mvtc" render "$work/good.MVTC" "$work/good16.png" --cell 16
[ "$(identify -format '%wx%h' "$work/good16.png")" = "800x800" ] || fail "--cell 16 is not 800x800"
# At 16 pixels a cell each cell is the editor's tile (the icon's colours, its alpha ignored as
# the map view ignores it): tree, weed, start and end of the drawing, pixel for pixel.
icons="${BUILD:-build}/payloads"
while read -r x y id; do
  convert "$work/good16.png" -crop "16x16+$((x * 16))+$((y * 16))" +repage "$work/cell.png"
  convert "$icons/icon_$id.png" -alpha off "PNG24:$work/icon.png"
  differ="$(compare -metric AE "$work/cell.png" "$work/icon.png" null: 2>&1 || true)"
  [ "$differ" = 0 ] || fail "cell ($x, $y) differs from icon $id in $differ pixels"
done <<'CELLS'
0 0 01
2 1 00
1 1 04
4 1 13
CELLS
"$mvtc" render --size 128 "$work/good.MVTC" "$work/thumb.png"
[ "$(identify -format '%wx%h' "$work/thumb.png")" = "100x100" ] || fail "--size 128 is not 100x100"
"$mvtc" new --width 2048 --height 1000 "$work/big.MVTC"
"$mvtc" render --size 256 "$work/big.MVTC" "$work/bigthumb.png"
[ "$(identify -format '%wx%h' "$work/bigthumb.png")" = "256x125" ] || fail "a large map's thumbnail"

# Absurd sizes are refused, and an old picture stays as it was.
cp "$work/good.png" "$work/keep.png"
[ "$(status "$mvtc" render "$work/big.MVTC" "$work/keep.png" --cell 16)" = 1 ] ||
  fail "a 32768 pixel wide picture was not refused"
grep -q "use --cell 5 or less" "$work/err" || fail "refusal: $(cat "$work/err")"
cmp -s "$work/good.png" "$work/keep.png" || fail "a refused render changed the old file"
for args in "--cell 0" "--cell 65" "--cell x" "--size 0" "--cell 4 --size 64" "--depth 3"; do
  # shellcheck disable=SC2086
  [ "$(status "$mvtc" render "$work/good.MVTC" "$work/x.png" $args)" = 2 ] ||
    fail "render $args is not a usage error"
done
[ ! -e "$work/x.png" ] || fail "a refused render wrote a file"
[ -z "$(ls -A "$work/tmp")" ] || fail "left behind: $(ls -A "$work/tmp")"
echo "mvtc_check: ok"
