#!/usr/bin/env bash
# Builds the libFuzzer target of every reader of outside data (fuzz/<name>/) with clang in a tree
# of its own and runs each from its committed seeds for a bounded time; any crash, leak, hang or
# sanitizer report fails the check. Run from the repository root; the clang tree goes to
# $FUZZ_BUILD (default build/fuzz-clang), findings to $FUZZ_ARTIFACTS (default build/fuzz-artifacts).
# FUZZ_SECONDS sets the time per target (default 15), FUZZ_TOTAL_SECONDS the most all of them may
# take together (default 100): with many targets each gets its share.
set -euo pipefail
source scripts/checks/lib/fuzz.sh

build="${FUZZ_BUILD:-${BUILD:-build}/fuzz-clang}"
export FUZZ_ARTIFACTS="${FUZZ_ARTIFACTS:-${BUILD:-build}/fuzz-artifacts}"
seconds="${FUZZ_SECONDS:-15}"
total="${FUZZ_TOTAL_SECONDS:-100}"

# The fuzzed readers write their scratch files into a folder of this run only.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch" XDG_RUNTIME_DIR="$scratch"

names=()
for dir in fuzz/*/; do
  [ -f "$dir/CMakeLists.txt" ] && names+=("$(basename "$dir")")
done
fuzz_build "$build" "${names[@]/#/fuzz_}"
share=$((total / ${#names[@]}))
[ "$share" -ge 1 ] || share=1
[ "$seconds" -le "$share" ] || seconds=$share

status=0
for name in "${names[@]}"; do
  fuzz_run "$name" "$build/fuzz/$name/fuzz_$name" "fuzz/$name/seeds" "$seconds" || status=1
done
exit $status
