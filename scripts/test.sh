#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (GUI tests under a private Xvfb display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh

# A private X server so the GUI suites run without a desktop.
display_num=$((90 + RANDOM % 100))
Xvfb ":$display_num" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
# Tests that start the editor register the file type: keep that out of the real home.
test_home=$(mktemp -d)
export XDG_DATA_HOME="$test_home/data" XDG_CONFIG_HOME="$test_home/config"
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$test_home"' EXIT
export DISPLAY=":$display_num"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

status=0
ctest_log="$test_home/ctest.log"
set +e
ctest --test-dir build --output-on-failure -j2 2>&1 | tee "$ctest_log"
ctest_status=${PIPESTATUS[0]}
set -e
[ "$ctest_status" -eq 0 ] || status=1

# Extra checks that need the built programs (screenshots, exports, short fuzz runs).
checks_passed=0
checks_failed=0
for check in scripts/checks/*.sh; do
  [ -f "$check" ] || continue
  echo "== $check"
  if bash "$check"; then
    checks_passed=$((checks_passed + 1))
  else
    checks_failed=$((checks_failed + 1))
    status=1
  fi
done

# One closing line over the ctest cases and the checks.
total=$(sed -n 's/.* tests failed out of \([0-9]*\).*/\1/p' "$ctest_log" | tail -n 1)
failed=$(sed -n 's/.* \([0-9]*\) tests failed out of .*/\1/p' "$ctest_log" | tail -n 1)
skipped=$(grep -c '(Skipped)$' "$ctest_log" || true)
total=${total:-0} failed=${failed:-0}
[ "$status" -eq 0 ] || [ "$failed" -gt 0 ] || [ "$checks_failed" -gt 0 ] || failed=1
echo "tests: $((total - failed - skipped + checks_passed)) passed, $((failed + checks_failed)) failed, $skipped skipped"
exit $status
