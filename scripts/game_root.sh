#!/usr/bin/env bash
# Proves that an exported game runs on a desktop with nothing of our build: builds a fresh
# minimal Debian root of this machine's release holding only an X server and Mesa's drivers
# (xvfb, libgl1-mesa-dri, xauth, with what they depend on), copies the game into it, and there
# runs its --check and a timed run of FRAMES frames under Xvfb that saves its last frame as
# OUT_DIR/shot.png. The root is removed afterwards. Needs root (or sudo).
#   bash scripts/game_root.sh GAME OUT_DIR [FRAMES]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: game_root.sh GAME OUT_DIR [FRAMES]" >&2; exit 2; }
game="$(realpath "$1")"
mkdir -p "$2"
out="$(realpath "$2")"
frames="${3:-120}"
cd "$(dirname "$0")/.."
say() { echo "game root: $*"; }
source scripts/lib/debian_root.sh
root_create morvellantic-game-root

# Inside the root: the X server and the drivers only, then the game, as a player would run it.
# shellcheck disable=SC2016
inside='
  set -e
  apt-get update -qq >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    xvfb libgl1-mesa-dri xauth >/dev/null
  echo "packages in the root: $(dpkg-query -W -f="\${Package}\n" | wc -l)"
  echo "SDL, PNG, JPEG, Vorbis or our libraries present: $(ls /usr/lib/x86_64-linux-gnu |
    grep -E "^lib(SDL2|png|jpeg|vorbis|ogg|fltk)" | tr "\n" " ")"
  cd /game
  echo "== ldd game.exe"; ldd game.exe
  Xvfb :7 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  export DISPLAY=:7
  sleep 2
  echo "== game.exe --check"; ./game.exe --check
  echo "== game.exe --frames '"$frames"' --screenshot shot.png"
  ./game.exe --frames '"$frames"' --screenshot shot.png
  echo "status $?"
  ls -l shot.png
  kill %1
'
$sudo mkdir -p "$root/game"
$sudo cp "$game" "$root/game/game.exe"
say "running the game in the root"
status=0
root_run "$inside" || status=$?
[ -f "$root/game/shot.png" ] && cp "$root/game/shot.png" "$out/shot.png" && say "picture: $out/shot.png"
say "ended with status $status"
exit $status
