#!/usr/bin/env bash
# An exported game needs nothing of our build on the player's machine: the game program and the
# libraries it unpacks (engine, zlib copy) depend, by ldd, only on the C and C++ run time. SDL's
# window and sound back ends inside the engine are loaded at run time, so they must not show up
# here, while the engine must still name them (else the game would have no window or sound).
# Run from the repository root with the build in build/ (or $BUILD).
set -euo pipefail
source "$(dirname "$0")/lib/mvtc.sh" game_portable

# What a minimal Debian system always has: ldd's names, by prefix.
allowed=(linux-vdso.so. ld-linux-x86-64.so. libc.so. libm.so. libstdc++.so. libgcc_s.so.)
# Libraries the engine's SDL opens with dlopen: at least these names must be inside it.
loaded_at_run_time=(libX11.so.6 libXext.so.6 libwayland-client.so.0 libasound.so.2 libpulse-simple.so.0)

# Prints every library in FILE's ldd list that no allowed prefix covers (and "not found" ones).
foreign_libraries() {
  ldd "$1" | awk '{ print $1 }' | while read -r name; do
    local ok=0 prefix
    for prefix in "${allowed[@]}"; do
      case "${name##*/}" in "$prefix"*) ok=1 ;; esac
    done
    [ "$ok" = 1 ] || echo "$name"
  done
}

"$mvtc" new --width 60 --height 50 "$work/level.MVTC"
"$mvtc" export "$work/level.MVTC" "$work/game.exe" >/dev/null 2>"$work/err" || {
  if grep -q "this build carries no" "$work/err"; then
    echo "game_portable: skipped: $(cat "$work/err")"
    exit 0
  fi
  cat "$work/err" >&2
  fail "mvtc export failed"
}
"$mvtc" extract "$work/game.exe" "$work/out" >/dev/null

for file in "$work/game.exe" "$work/out/R3IEngine.dll" "$work/out/zlib1.dll"; do
  [ -f "$file" ] || fail "no ${file##*/} in the exported game"
  foreign="$(foreign_libraries "$file" | tr '\n' ' ')"
  [ -z "$foreign" ] || fail "${file##*/} needs libraries a player's machine may lack: $foreign"
done
for name in "${loaded_at_run_time[@]}"; do
  grep -aq "$name" "$work/out/R3IEngine.dll" || fail "the engine's SDL cannot load $name"
done
echo "game_portable: the exported game needs only: $(ldd "$work/out/R3IEngine.dll" "$work/game.exe" |
  awk 'NF > 1 { print $1 }' | sort -u | tr '\n' ' ')"
