#!/usr/bin/env bash
# mvtc info on damaged and foreign files: a clear message on stderr and status 1, never a crash.
# Run from the repository root with the build in build/ (or $BUILD).
set -euo pipefail
source "$(dirname "$0")/lib/mvtc.sh" mvtc_damaged

"$mvtc" new --width 300 --height 200 "$work/good.MVTC"

# Each case: a name and a Python expression that turns the good bytes `g` into the damaged ones.
python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
g = open(f"{work}/good.MVTC", "rb").read()
def entry_offset(n):  # header offset of entry n (1-based)
    at = 8
    for _ in range(n - 1):
        at += 8 + struct.unpack_from("<i", g, at + 4)[0]
    return at
e3 = entry_offset(3)
def patch(at, value):
    return g[:at] + struct.pack("<i", value) + g[at + 4:]
cases = {
    "truncated-header": g[:6],
    "truncated-entry": g[: e3 + 30],
    "truncated-last": g[:-5],
    "wrong-magic": b"ZPAK" + g[4:],
    "empty": b"",
    "zero-count": patch(4, 0),
    "three-entries": patch(4, 3),
    "bad-zlib": g[: e3 + 8] + bytes([g[e3 + 8] ^ 0xFF]) + g[e3 + 9 :],
    "absurd-stored": patch(e3 + 4, 0x7FFFFFFF),
    "negative-stored": patch(e3 + 4, -1),
    "absurd-unpacked": patch(e3, 0x7FFFFFFF),
    "short-unpacked": patch(e3, 1000),
    "width-9999": None,
    "text-file": b"Just some text that is not a project at all.\n",
}
for name, data in cases.items():
    if data is not None:
        open(f"{work}/{name}.MVTC", "wb").write(data)
PY

# A valid pack whose width is out of range, written by the library itself through mvtc's own
# new command is not possible, so build it from the good file: entry 1 becomes "9999".
python3 - "$work" <<'PY'
import struct, sys, zlib
work = sys.argv[1]
g = open(f"{work}/good.MVTC", "rb").read()
stored = struct.unpack_from("<i", g, 12)[0]
body = zlib.compress(b"9999", 9)
out = g[:8] + struct.pack("<ii", 4, len(body)) + body + g[16 + stored:]
open(f"{work}/width-9999.MVTC", "wb").write(out)
PY

for f in "$work"/*.MVTC; do
  name="$(basename "$f" .MVTC)"
  [ "$name" = good ] && continue
  set +e
  "$mvtc" info "$f" >"$work/out" 2>"$work/err"
  status=$?
  set -e
  [ "$status" = 1 ] || fail "$name: status $status, expected 1"
  [ -s "$work/err" ] || fail "$name: no message on stderr"
  [ ! -s "$work/out" ] || fail "$name: printed a report for a damaged file"
done

# Random damage: whatever happens, mvtc answers with 0 or 1 and never crashes.
python3 - "$work" <<'PY'
import random, sys
work = sys.argv[1]
g = bytearray(open(f"{work}/good.MVTC", "rb").read())
rng = random.Random(1234)
for i in range(40):
    d = bytearray(g)
    for _ in range(rng.randint(1, 8)):
        d[rng.randrange(len(d))] = rng.randrange(256)
    if rng.random() < 0.3:
        d = d[: rng.randrange(len(d))]
    open(f"{work}/fuzz{i}.bin", "wb").write(d)
PY
for f in "$work"/fuzz*.bin; do
  set +e
  "$mvtc" info "$f" >/dev/null 2>&1
  status=$?
  set -e
  [ "$status" -le 1 ] || fail "$(basename "$f"): status $status"
done

leftover="$(ls -A "$work/tmp")"
[ -z "$leftover" ] || fail "left behind in the temporary folder: $leftover"
echo "mvtc_damaged: ok"
