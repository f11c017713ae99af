#!/usr/bin/env bash
# mvtc export, records and extract on a real project, and the exported game itself: it runs its
# --check, holds the records in order with the user's files unchanged, and damaged copies of it
# are refused with a clear message. Run from the repository root with the build in build/ (or
# $BUILD).
set -euo pipefail
source "$(dirname "$0")/lib/mvtc.sh" export_game
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

"$mvtc" new --width 120 --height 80 "$work/level.MVTC"

# The user's files: an icon of three images, a wave file as music, a bitmap as logo.
python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
images = [bytes([65 + i]) * n for i, n in enumerate((40, 100, 7))]
head = struct.pack("<HHH", 0, 1, len(images))
offset, body = 6 + 16 * len(images), b""
for i, im in enumerate(images):
    head += struct.pack("<BBBBHHII", 16 * (i + 1), 16 * (i + 1), 0, 0, 1, 32, len(im), offset + len(body))
    body += im
open(f"{work}/three.ico", "wb").write(head + body)
# 0.1 s of 8-bit mono silence at 8 kHz
pcm = bytes([128]) * 800
fmt = struct.pack("<HHIIHH", 1, 1, 8000, 8000, 1, 8)
wav = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(pcm)) + pcm
open(f"{work}/tune.wav", "wb").write(b"RIFF" + struct.pack("<I", len(wav)) + wav)
# a 2 x 2 24-bit bitmap, rows padded to 4 bytes
rows = (b"\x00\x00\xff" * 2 + b"\x00\x00") * 2
info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
open(f"{work}/logo.bmp", "wb").write(b"BM" + struct.pack("<IHHI", 14 + 40 + len(rows), 0, 0, 54) + info + rows)
PY

if ! "$mvtc" export "$work/level.MVTC" "$work/game.exe" --icon "$work/three.ico" \
    --music "$work/tune.wav" --logo "$work/logo.bmp" 2>"$work/err"; then
  if grep -q "this build carries no" "$work/err"; then
    echo "export_game: skipped: $(cat "$work/err")"
    exit 0
  fi
  cat "$work/err" >&2
  fail "export failed"
fi
[ "$(stat -c %a "$work/game.exe")" = 755 ] || fail "the game is not executable"
[ -z "$(ls -A "$work/tmp")" ] || fail "work folder left behind: $(ls -A "$work/tmp")"

# Records in order.
names="$("$mvtc" records "$work/game.exe" | awk 'NR > 2 { print $1 }' | tr '\n' ' ')"
[ "$names" = "R3IEngine.dll zlib1.dll Map.MVTC Data.dat Music.ogg Logo.png " ] ||
  fail "records are: $names"

# Extracted files: music and logo unchanged, the project readable.
"$mvtc" extract "$work/game.exe" "$work/out" >/dev/null
cmp -s "$work/out/Music.ogg" "$work/tune.wav" || fail "Music.ogg differs from the wave file"
cmp -s "$work/out/Logo.png" "$work/logo.bmp" || fail "Logo.png differs from the bitmap"
"$mvtc" info "$work/out/Map.MVTC" | grep -q '^size: *120 x 80$' || fail "Map.MVTC is not the project"

# The game finds its records, its project and its icons.
"$work/game.exe" --check >"$work/check" 2>&1 || { cat "$work/check" >&2; fail "--check failed"; }

# Damaged copies: refused by mvtc and by the game, with a message and no crash.
python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
g = open(f"{work}/game.exe", "rb").read()
trailer = struct.unpack_from("<i", g, len(g) - 4)[0]
first = len(g) - 4 - trailer
cases = {
    "cut-trailer": g[:-2],
    "huge-trailer": g[:-4] + struct.pack("<i", 0x7FFFFFF0),
    "bad-marker": g[:first] + struct.pack("<i", 7) + g[first + 4:],
    "bad-stored-size": g[:first + 68] + struct.pack("<i", 0x7FFFFF00) + g[first + 72:],
    "cut-record": g[:first + 1000] + g[-84:],
}
for name, data in cases.items():
    with open(f"{work}/{name}.exe", "wb") as f:
        f.write(data)
PY
for name in cut-trailer huge-trailer bad-marker bad-stored-size cut-record; do
  chmod 755 "$work/$name.exe"
  status=0
  "$mvtc" records "$work/$name.exe" >/dev/null 2>"$work/err" || status=$?
  [ "$status" = 1 ] || fail "$name: mvtc records gave status $status"
  grep -q "mvtc records: " "$work/err" || fail "$name: no message from mvtc records"
  status=0
  "$mvtc" extract "$work/$name.exe" "$work/out-$name" >/dev/null 2>&1 || status=$?
  [ "$status" = 1 ] || fail "$name: mvtc extract gave status $status"
  [ ! -e "$work/out-$name" ] || fail "$name: extract wrote files from a damaged game"
  status=0
  timeout 60 "$work/$name.exe" --check >/dev/null 2>"$work/err" || status=$?
  [ "$status" != 0 ] && [ "$status" -lt 128 ] || fail "$name: the game's --check gave status $status"
done
echo "export_game: ok"
