#!/usr/bin/env bash
# Runs a command in a fresh machine: builds a minimal Debian root of this machine's release,
# copies the checkout into it (as /src/morvellantic), and runs COMMAND there with bash, in
# private mount and process namespaces, so that a package only a developer's machine has makes
# it fail. The root is removed afterwards, also on failure. Needs root (or sudo).
#   bash scripts/fresh_root.sh 'bash scripts/test.sh'
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: fresh_root.sh COMMAND" >&2; exit 2; }
command_in_root="$1"
cd "$(dirname "$0")/.."
checkout="$PWD"

say() { echo "fresh root: $*"; }
source "$checkout/scripts/lib/debian_root.sh"

start=$SECONDS
root_create morvellantic-root
say "root ready in $((SECONDS - start)) s"

# The host's apt sources and its Acquire options (proxies, snapshot validity), nothing else.
$sudo rm -f "$root/etc/apt/sources.list"
$sudo cp -a /etc/apt/sources.list "$root/etc/apt/" 2>/dev/null || true
$sudo cp -a /etc/apt/sources.list.d/. "$root/etc/apt/sources.list.d/"
for f in /etc/apt/apt.conf.d/*; do
  [ -f "$f" ] || continue
  if grep -q '^Acquire::' "$f" && ! grep -q 'Invoke' "$f"; then
    $sudo cp "$f" "$root/etc/apt/apt.conf.d/"
  fi
done

# The checkout as committed plus what is not ignored; no build folder, no git metadata.
$sudo mkdir -p "$root/src/morvellantic"
git -C "$checkout" ls-files -z --cached --others --exclude-standard |
  tar -C "$checkout" --null -T - --ignore-failed-read -cf - |
  $sudo tar -C "$root/src/morvellantic" -xf -

# ---- The README's test command inside the root ----------------------------------------------

say "running '$command_in_root'"
status=0
root_run "cd /src/morvellantic && $command_in_root" CI=true || status=$?
say "ended with status $status after $((SECONDS - start)) s"
exit $status
