#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor (arguments are passed on to it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -x build/src/morvellantic ]; then
  exec build/src/morvellantic "$@"
fi
# Until the editor's window exists, show what the command-line companion makes of a new project.
demo="${TMPDIR:-/tmp}/morvellantic-demo.MVTC"
build/tools/mvtc/mvtc new "$demo"
build/tools/mvtc/mvtc info "$demo"
