#!/usr/bin/env bash
# Frame times of the exported game in its window: builds three levels, exports them and runs each
# game unpaced (--bench) for a number of frames, then prints one line per level with the load
# time, the median and 95th percentile frame times, draw calls, triangles, resident memory and
# the render scale of the last frame (`-- --scale auto` shows the automatic one at work).
#
#   default   the default 100 × 100 level with a few dozen objects
#   showcase  a 50 × 50 level crowded with every object (forests, walls, creatures)
#   big       2048 × 2048, 30 % blocking objects, 500 of each creature
#
# Usage (from the repository root, build in build/ or $BUILD):
#   bash bench/game/frames.sh [FRAMES] [RUNS] [-- GAME OPTIONS...]
# Needs a display: starts Xvfb on :84 when DISPLAY is unset. llvmpipe's thread count follows
# LP_NUM_THREADS when set. Figures depend on the machine's load: the load average is printed.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${BUILD:-build}"
frames="${1:-300}"
runs="${2:-3}"
shift $(($# > 2 ? 2 : $#))
[ "${1:-}" = "--" ] && shift
game_options=("$@")
make_level="$build/tests/game/game_level_make"
mvtc="$build/tools/mvtc/mvtc"
work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/tmp"
export XDG_RUNTIME_DIR="$work/tmp" SDL_AUDIODRIVER=dummy
if [ -z "${DISPLAY:-}" ]; then
  Xvfb :84 -screen 0 1280x1024x24 >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:84
  sleep 1
fi

# draw_default: 100 × 100 weed with a ring of trees and a few dozen objects around the start.
draw_default() {
  awk 'BEGIN {
    row[45] = "..T..b..L..T..P...T..b..F..T";  row[48] = "..w...n...N...o...O...+...$.";
    row[51] = "..####=####...~~~~;...i..M..";  row[54] = "..T..T..S..T..T..E..T..T..*.";
    for (y = 0; y < 100; y++) {
      line = "";
      for (x = 0; x < 100; x++) {
        c = (x == 0 || y == 0 || x == 99 || y == 99) ? "T" : ".";
        if ((y in row) && x >= 36 && x - 36 < length(row[y])) c = substr(row[y], x - 35, 1);
        if (x == 50 && y == 50) c = "S";
        line = line c;
      }
      print line;
    }
  }'
}

# draw_showcase: 50 × 50, every third cell something, trees in most of them.
draw_showcase() {
  awk 'BEGIN {
    kinds = "TTTTTTbPLF#Hwn~o";
    for (y = 0; y < 50; y++) {
      line = "";
      for (x = 0; x < 50; x++) {
        c = ".";
        if (x == 0 || y == 0 || x == 49 || y == 49) c = "T";
        else if ((x * 7 + y * 13) % 3 == 0) c = substr(kinds, (x * 31 + y * 17) % 16 + 1, 1);
        if (x == 25 && y == 40) c = "S";
        if (x == 25 && y == 10) c = "E";
        line = line c;
      }
      print line;
    }
  }'
}

draw_default >"$work/default.txt"
draw_showcase >"$work/showcase.txt"
"$make_level" "$work/default.txt" "$work/default.MVTC"
"$make_level" "$work/showcase.txt" "$work/showcase.MVTC"
"$make_level" --random 2048 30 500 "$work/big.MVTC"
for level in default showcase big; do
  "$mvtc" export "$work/$level.MVTC" "$work/$level" >/dev/null
done

# field NAME JSON: one number of the report.
field() { sed -n "s/.*\"$1\": *\([0-9.]*\).*/\1/p" <<<"$2"; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), LP_NUM_THREADS=${LP_NUM_THREADS:-unset}," \
  "$frames frames, ${game_options[*]:-default options}"
printf '%-9s %4s %9s %10s %8s %6s %10s %7s %6s\n' level run ready_ms median_ms p95_ms calls \
  triangles rss_MB scale
for level in default showcase big; do
  for run in $(seq "$runs"); do
    /usr/bin/time -v -o "$work/time" "$work/$level" --frames "$frames" --bench --report \
      "${game_options[@]}" >"$work/report" 2>"$work/err" || {
      cat "$work/err" >&2
      exit 1
    }
    json="$(tail -n 1 "$work/report")"
    rss_kb="$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$work/time")"
    printf '%-9s %4s %9s %10s %8s %6s %10s %7s %6s\n' "$level" "$run" "$(field ready_ms "$json")" \
      "$(field frame_ms_median "$json")" "$(field frame_ms_p95 "$json")" \
      "$(field draw_calls "$json")" "$(field triangles "$json")" "$((rss_kb / 1024))" \
      "$(field scale "$json")"
  done
done
