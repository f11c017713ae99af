#!/usr/bin/env bash
# mvtc new + info: a new 100 x 100 project starts with the known 27 bytes, and info reports it
# in both forms. Run from the repository root with the build in build/ (or $BUILD).
set -euo pipefail
source "$(dirname "$0")/lib/mvtc.sh" mvtc_basic

"$mvtc" new --width 100 --height 100 "$work/a.MVTC"
head_hex="$(head -c 27 "$work/a.MVTC" | od -An -tx1 | tr -d ' \n')"
# 5A 50 41 43 05 00 00 00 03 00 00 00 0B 00 00 00 78 DA 33 34 30 00 00 01 26 00 92
[ "$head_hex" = "5a50414305000000030000000b00000078da333430000001260092" ] ||
  fail "first 27 bytes are $head_hex"

info="$("$mvtc" info "$work/a.MVTC")"
grep -q '^size: *100 x 100$' <<<"$info" || fail "info: size missing: $info"
grep -q '^title: *"Noname"$' <<<"$info" || fail "info: title missing"
grep -q '^win message: *"You win"$' <<<"$info" || fail "info: win message missing"
grep -Eq '^ +0 weed +9604$' <<<"$info" || fail "info: weed count wrong"
grep -Eq '^ +1 tree +396$' <<<"$info" || fail "info: tree count wrong"

# The JSON form parses and says the same.
json="$("$mvtc" info --json "$work/a.MVTC")"
python3 - "$json" <<'PY' || fail "info --json is wrong"
import json, sys
d = json.loads(sys.argv[1])
assert (d["width"], d["height"], d["title"]) == (100, 100, "Noname"), d
assert d["shader"] == {"index": 0, "name": "None"}, d["shader"]
counts = {o["name"]: o["count"] for o in d["objects"]}
assert counts["weed"] == 9604 and counts["tree"] == 396, counts
assert d["cell_texts"] == [], d["cell_texts"]
PY

# Other sizes and the default.
"$mvtc" new --width=2048 --height 50 "$work/wide.MVTC"
"$mvtc" info "$work/wide.MVTC" | grep -q '^size: *2048 x 50$' || fail "2048 x 50 not kept"
"$mvtc" new "$work/default.MVTC"
cmp -s "$work/a.MVTC" "$work/default.MVTC" || fail "the default size is not 100 x 100"

# Bad arguments are usage errors (status 2).
for args in "" "--width 49 $work/x.MVTC" "--height 2049 $work/x.MVTC" "--width abc $work/x.MVTC" \
  "--depth 3 $work/x.MVTC" "$work/x.MVTC $work/y.MVTC"; do
  set +e
  # shellcheck disable=SC2086
  "$mvtc" new $args 2>/dev/null
  status=$?
  set -e
  [ "$status" = 2 ] || fail "mvtc new $args: status $status, expected 2"
done
[ ! -e "$work/x.MVTC" ] || fail "a refused mvtc new wrote a file"

# No work folder is left behind.
leftover="$(ls -A "$work/tmp")"
[ -z "$leftover" ] || fail "left behind in the temporary folder: $leftover"
echo "mvtc_basic: ok"
