# Sourced by the scripts that work in a fresh minimal Debian root (fresh_root.sh, game_root.sh)
# after `set -euo pipefail` and a say() of their own. Provides:
#   root_create PREFIX   builds a minbase root of this machine's release from the host's archive
#                        into $root (a new folder /var/tmp/PREFIX.XXXXXX), removed at exit
#   root_run COMMAND [NAME=VALUE...]
#                        runs COMMAND with bash inside $root, in private mount and process
#                        namespaces (/proc, /dev, /dev/shm and /tmp mounted there only) with a
#                        clean environment plus the given variables; returns its status
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
source "$(dirname "${BASH_SOURCE[0]}")/host_mirror.sh"

root_create() {
  if ! command -v debootstrap >/dev/null 2>&1 && [ ! -x /usr/sbin/debootstrap ]; then
    say "installing debootstrap"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends debootstrap
  fi
  local mirror
  mirror="$(host_mirror | head -n 1)" || true
  [ -n "$mirror" ] || { say "no Debian archive for $release in the host's apt sources"; exit 1; }
  root="$(mktemp -d "/var/tmp/$1.XXXXXX")"
  # The mounts live only in the run's namespace, so from here the root is plain files.
  trap '$sudo rm -rf --one-file-system "$root" "$root.log"' EXIT
  trap 'exit 130' INT TERM # so that an interrupted run removes its root too
  say "building a minimal $release root from $mirror"
  $sudo debootstrap --variant=minbase "$release" "$root" "$mirror" >"$root.log" 2>&1 ||
    { tail -n 30 "$root.log"; rm -f "$root.log"; exit 1; }
  rm -f "$root.log"
  $sudo cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
}

root_run() {
  local command="$1"
  shift
  $sudo unshare --mount --pid --fork --propagation private sh -c '
    root="$1" command="$2"
    shift 2
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs tmpfs "$root/dev/shm"
    mount -t tmpfs tmpfs "$root/tmp"
    exec chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@" bash -c "$command"
  ' sh "$root" "$command" "$@"
}
