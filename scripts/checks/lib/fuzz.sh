# Shared shell of the fuzz checks: build libFuzzer targets in a clang tree of their own and run
# one for a bounded time from its committed seeds. Sourced by scripts/checks/fuzz_*.sh (this folder
# is not run as a check itself). Expects to run from the repository root.
#
#   fuzz_build DIR TARGET...          configure DIR with clang and -DMV_FUZZ=ON, build the targets
#   fuzz_run NAME BINARY SEEDS SECS   run BINARY for SECS seconds from a copy of SEEDS; 0 when
#                                     nothing was found, else 1 with the reproducer's path shown
#
# The tree is separate from build/ so that the normal g++ build never sees clang or sanitizers.
# Every library the targets link is instrumented too (coverage, ASan, UBSan), not only the reader
# sources each target compiles in.

FUZZ_SANITIZE="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"

fuzz_build() {
  local dir="$1"
  shift
  if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is missing (scripts/install-deps.sh installs it)" >&2
    return 1
  fi
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    mkdir -p "$dir"
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_C_FLAGS="$FUZZ_SANITIZE" -DCMAKE_CXX_FLAGS="$FUZZ_SANITIZE" \
      -DMV_FUZZ=ON -DMV_TESTS=OFF -DMV_BENCH=OFF >"$dir/configure.log" 2>&1 || {
      cat "$dir/configure.log" >&2
      return 1
    }
  fi
  cmake --build "$dir" -j2 --target "$@"
}

# Runs one target; its own findings (crash-*, leak-*, timeout-*, oom-*) go to $FUZZ_ARTIFACTS.
fuzz_run() {
  local name="$1" binary="$2" seeds="$3" seconds="$4"
  local out="${FUZZ_ARTIFACTS:-build/fuzz-artifacts}/$name"
  rm -rf "$out"
  mkdir -p "$out/corpus"
  cp "$seeds"/* "$out/corpus/"
  local status=0
  # One process, one worker: the machine's two cores are shared. Limits: a single input may take
  # 10 s and 2.5 GB (the project reader holds the 50 MB cell array twice), and no single allocation
  # may reach the size of a whole absurd header.
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -malloc_limit_mb=1024 \
    -print_final_stats=1 -artifact_prefix="$out/" "$out/corpus" >"$out/log" 2>&1 || status=$?
  local execs
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log")
  if [ "$status" -ne 0 ]; then
    echo "fuzz $name: FAILED (status $status) after ${execs:-?} runs; log $out/log" >&2
    grep -E "^(==[0-9]+==ERROR|SUMMARY|.*runtime error|.*fuzz: )" "$out/log" | head -5 >&2
    ls "$out"/crash-* "$out"/leak-* "$out"/timeout-* "$out"/oom-* 2>/dev/null | sed 's/^/  reproducer: /' >&2
    return 1
  fi
  echo "fuzz $name: ok, ${execs:-?} runs in ${seconds}s"
}
