#!/usr/bin/env bash
# mvtc pack / unpack: round trips at a few levels, and damaged blocks refused with a message on
# stderr and status 1, leaving the output file as it was. Run from the repository root with the
# build in build/ (or $BUILD).
set -euo pipefail
source "$(dirname "$0")/lib/mvtc.sh" packer_mvtc

# Inputs: a program of this machine, text, and one byte.
head -c 300000 "$(command -v cmake)" >"$work/program"
yes "A knight walks through a dark forest and finds gold." | head -c 100000 >"$work/text" || true
printf 'x' >"$work/one"

for input in program text one; do
  for level in 0 5 9; do
    "$mvtc" pack --level "$level" "$work/$input" "$work/$input.jc" >/dev/null
    "$mvtc" unpack "$work/$input.jc" "$work/$input.back" >/dev/null
    cmp -s "$work/$input" "$work/$input.back" || fail "$input at level $level did not round-trip"
  done
done
[ "$(stat -c %s "$work/text.jc")" -lt 2000 ] || fail "text did not compress"

# Damaged blocks: refused with status 1 and a message; the output keeps its old content.
python3 - "$work" <<'PY'
import sys
work = sys.argv[1]
g = open(f"{work}/program.jc", "rb").read()
cases = {
    "cut": g[: len(g) // 2],
    "header-only": g[:10],
    "wrong-magic": b"JD" + g[2:],
    "flipped": g[:5000] + bytes([g[5000] ^ 0x10]) + g[5001:],
    "bigger-size": g[:2] + (300001).to_bytes(4, "little") + g[6:],
    "no-checksum-cut": g[:6] + bytes(4) + g[10 : len(g) - 8],
    "empty": b"",
}
for name, data in cases.items():
    open(f"{work}/bad-{name}.jc", "wb").write(data)
PY
for bad in "$work"/bad-*.jc; do
  echo "old content" >"$work/out"
  status=0
  "$mvtc" unpack "$bad" "$work/out" 2>"$work/err" >/dev/null || status=$?
  [ "$status" -eq 1 ] || fail "$(basename "$bad"): status $status, expected 1"
  grep -q "mvtc unpack: " "$work/err" || fail "$(basename "$bad"): no message"
  [ "$(cat "$work/out")" = "old content" ] || fail "$(basename "$bad"): the output was changed"
done

# Usage errors: status 2.
status=0
"$mvtc" pack --level 10 "$work/text" "$work/x" 2>/dev/null || status=$?
[ "$status" -eq 2 ] || fail "--level 10 gave status $status, expected 2"
echo "packer_mvtc: ok"
