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

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
say() { echo "fresh root: $*"; }

# ---- The host's tools and apt sources -------------------------------------------------------

if ! command -v debootstrap >/dev/null 2>&1 && [ ! -x /usr/sbin/debootstrap ]; then
  say "installing debootstrap"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends debootstrap
fi

source "$checkout/scripts/lib/host_mirror.sh"
mirror="$(host_mirror | head -n 1)" || true
[ -n "$mirror" ] || { say "no Debian archive for $release in the host's apt sources"; exit 1; }

# ---- The fresh root --------------------------------------------------------------------------

root="$(mktemp -d /var/tmp/morvellantic-root.XXXXXX)"
cleanup() {
  # The mounts live only in the run's namespace, so from here the root is plain files.
  $sudo rm -rf --one-file-system "$root"
}
trap cleanup EXIT

start=$SECONDS
say "building a minimal $release root from $mirror"
$sudo debootstrap --variant=minbase "$release" "$root" "$mirror" >"$root.log" 2>&1 || {
  tail -n 30 "$root.log"
  rm -f "$root.log"
  exit 1
}
rm -f "$root.log"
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
$sudo cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true

# The checkout as committed plus what is not ignored; no build folder, no git metadata.
$sudo mkdir -p "$root/src/morvellantic"
git -C "$checkout" ls-files -z --cached --others --exclude-standard |
  tar -C "$checkout" --null -T - --ignore-failed-read -cf - |
  $sudo tar -C "$root/src/morvellantic" -xf -

# ---- The README's test command inside the root ----------------------------------------------

say "running '$command_in_root'"
status=0
$sudo unshare --mount --pid --fork --propagation private sh -c '
  root="$1"
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs tmpfs "$root/dev/shm"
  mount -t tmpfs tmpfs "$root/tmp"
  exec chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin CI=true \
    bash -c "cd /src/morvellantic && $2"
' sh "$root" "$command_in_root" || status=$?
say "ended with status $status after $((SECONDS - start)) s"
exit $status
