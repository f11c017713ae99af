# Sourced by the scripts that reach Debian's archive: sets $release (this machine's Debian release)
# and defines host_mirror, which prints the first Debian archive the host's apt sources name for
# it (deb822 files or sources.list), so that the repository names no mirror of its own.
release="$(. /etc/os-release && echo "$VERSION_CODENAME")"

host_mirror() {
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v rel="$release" '
      /^URIs:/ { uri = $2 } /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == rel) ok = 1 }
      /^$/ { if (ok && uri != "") { print uri; exit } ok = 0; uri = "" }
      END { if (ok && uri != "") print uri }' "$f"
  done
  cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
    awk -v rel="$release" '$1 == "deb" && $3 == rel { print $2 }' || true
}
