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
ctest --test-dir build --output-on-failure -j2 || status=$?

# Extra checks that need the built programs (screenshots, exports, short fuzz runs).
for check in scripts/checks/*.sh; do
  [ -f "$check" ] || continue
  echo "== $check"
  bash "$check" || status=1
done
exit $status
