#!/usr/bin/env bash
# Builds the libraries the engine library carries inside, static and position-independent, from
# Debian's own source packages: SDL2, and libogg with libvorbis for the music. Linked into
# "R3IEngine.dll", they let an exported game run where none of them is installed. SDL's X11,
# Wayland and sound back ends are loaded with dlopen when the game starts (not linked), so the
# engine needs none of them to load and uses whichever the desktop has.
#   bash scripts/static-libs.sh OUT_DIR   ->  OUT_DIR/install/{include,lib}
# Each library matches the version of its Debian -dev package installed here, and is kept: a
# second run with the same versions does nothing.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: static-libs.sh OUT_DIR" >&2; exit 2; }
mkdir -p "$1"
out="$(cd "$1" && pwd)"
say() { echo "static libraries: $*"; }
fail() { echo "static libraries: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/lib/host_mirror.sh"

# ---- Source packages, through a private apt configuration ---------------------------------------

# Fetches and unpacks source package $1 at version $2 into $out/src/$1 (the host's apt
# configuration is left as it is; the index is fetched once per run).
fetch_source() {
  local package="$1" version="$2" apt_dir="$out/apt" mirror
  local apt=(apt-get -q -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/parts" -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
  if [ ! -f "$apt_dir/indexed" ]; then
    mirror="$(host_mirror | head -n 1)" || true
    [ -n "$mirror" ] || fail "no Debian archive for $release in the host's apt sources"
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $release main" \
      >"$apt_dir/sources.list"
    say "fetching Debian's source index from $mirror"
    "${apt[@]}" update >"$apt_dir/log" 2>&1 ||
      { tail -n 20 "$apt_dir/log" >&2; fail "could not fetch the source index from $mirror"; }
    touch "$apt_dir/indexed"
  fi
  say "fetching $package $version"
  rm -rf "$apt_dir/get" "$out/src/$package"
  mkdir -p "$apt_dir/get" "$out/src"
  (cd "$apt_dir/get" && "${apt[@]}" source --download-only "$package=$version") >>"$apt_dir/log" 2>&1 ||
    { tail -n 20 "$apt_dir/log" >&2; fail "could not fetch the $package $version source package"; }
  # apt has checked the files against the signed index; dpkg-source unpacks and applies Debian's patches.
  dpkg-source -q --no-check -x "$apt_dir/get/${package}_"*.dsc "$out/src/$package" >>"$apt_dir/log" 2>&1 ||
    { tail -n 20 "$apt_dir/log" >&2; fail "could not unpack the $package source package"; }
}

# ---- Builds -------------------------------------------------------------------------------------

# Builds source package $1 (version of Debian package $2) with CMake options $3... into
# $out/install, unless that version is there already.
build_package() {
  local package="$1" dev="$2" version stamp
  shift 2
  version="$(dpkg-query -W -f='${Version}' "$dev" 2>/dev/null)" ||
    fail "$dev is not installed (run scripts/install-deps.sh)"
  stamp="$out/install/built/$package"
  [ "$(cat "$stamp" 2>/dev/null)" = "$version" ] && return 0
  [ "$(cat "$out/src/$package.version" 2>/dev/null)" = "$version" ] || {
    fetch_source "$package" "$version"
    echo "$version" >"$out/src/$package.version"
  }
  say "building $package $version"
  rm -rf "$out/build/$package"
  cmake -S "$out/src/$package" -B "$out/build/$package" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$out/install" -DCMAKE_PREFIX_PATH="$out/install" \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF "$@" \
    >"$out/build/$package.log" 2>&1 &&
    cmake --build "$out/build/$package" >>"$out/build/$package.log" 2>&1 &&
    cmake --install "$out/build/$package" >>"$out/build/$package.log" 2>&1 ||
    { tail -n 30 "$out/build/$package.log" >&2; fail "the $package build failed (log: $out/build/$package.log)"; }
  mkdir -p "$out/install/built"
  echo "$version" >"$stamp"
}

mkdir -p "$out/build"
# Every back end that SDL can load at run time is loaded so (the *_SHARED options, on by default);
# the ones that it could only link directly, or that a game window never uses, are left out.
build_package libsdl2 libsdl2-dev -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON \
  -DSDL_TEST=OFF -DSDL_RPATH=OFF -DSDL_X11_SHARED=ON -DSDL_WAYLAND_SHARED=ON \
  -DSDL_WAYLAND_LIBDECOR_SHARED=ON -DSDL_ALSA_SHARED=ON -DSDL_PULSEAUDIO_SHARED=ON \
  -DSDL_PIPEWIRE_SHARED=ON -DSDL_JACK=OFF -DSDL_SNDIO=OFF -DSDL_ESD=OFF -DSDL_ARTS=OFF \
  -DSDL_NAS=OFF -DSDL_DIRECTFB=OFF -DSDL_KMSDRM=OFF -DSDL_LIBSAMPLERATE=OFF -DSDL_HIDAPI_LIBUSB=OFF
build_package libogg libogg-dev -DINSTALL_DOCS=OFF
build_package libvorbis libvorbis-dev
say "ready after $SECONDS s: $out/install/lib"
