# Common start of the mvtc checks, sourced after `set -euo pipefail` with the check's name:
#   source scripts/checks/lib/mvtc.sh NAME
# Sets $mvtc (the built program, from build/ or $BUILD), $work (a scratch folder removed at
# exit, with $work/tmp as a private XDG_RUNTIME_DIR so a check sees what mvtc leaves behind)
# and fail() (prints "NAME: message" and exits 1).
check_name="$1"
mvtc="${BUILD:-build}/tools/mvtc/mvtc"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/tmp"
export XDG_RUNTIME_DIR="$work/tmp"
fail() { echo "$check_name: $*" >&2; exit 1; }

# export_game PROJECT GAME: exports the project as a game; a build without the game's payloads
# skips the check (status 0, with the reason), any other failure fails it.
export_game() {
  if ! "$mvtc" export "$1" "$2" >/dev/null 2>"$work/err"; then
    if grep -q "this build carries no" "$work/err"; then
      echo "$check_name: skipped: $(cat "$work/err")"
      exit 0
    fi
    cat "$work/err" >&2
    fail "export of $(basename "$1") failed"
  fi
}
