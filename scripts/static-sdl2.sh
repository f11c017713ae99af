#!/usr/bin/env bash
# Builds a static, position-independent SDL2 from Debian's own source package, for the engine
# library: linked into "R3IEngine.dll", it lets an exported game run where no SDL is installed.
# SDL's X11, Wayland and sound back ends are loaded with dlopen when the game starts (not linked),
# so the engine needs none of them to load and uses whichever the desktop has.
#   bash scripts/static-sdl2.sh OUT_DIR   ->  OUT_DIR/install/{include/SDL2,lib/libSDL2.a}
# The result is kept: a second run with the same source version does nothing.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: static-sdl2.sh OUT_DIR" >&2; exit 2; }
mkdir -p "$1"
out="$(cd "$1" && pwd)"
say() { echo "static SDL2: $*"; }
fail() { echo "static SDL2: $*" >&2; exit 1; }

# The version of the SDL2 headers installed from Debian: the static library matches it.
version="$(dpkg-query -W -f='${Version}' libsdl2-dev 2>/dev/null)" ||
  fail "libsdl2-dev is not installed (run scripts/install-deps.sh)"
stamp="$out/install/built-from"
if [ -f "$out/install/lib/libSDL2.a" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$version" ]; then
  exit 0
fi

# ---- The source package, through a private apt configuration -----------------------------------

source "$(dirname "${BASH_SOURCE[0]}")/lib/host_mirror.sh"

fetch_source() {
  local mirror apt_dir="$out/apt"
  mirror="$(host_mirror | head -n 1)" || true
  [ -n "$mirror" ] || fail "no Debian archive for $release in the host's apt sources"
  rm -rf "$apt_dir" "$out/src"
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts" "$apt_dir/get"
  echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $release main" \
    >"$apt_dir/sources.list"
  local apt=(apt-get -q -o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/parts" -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache" -o "APT::Sandbox::User=root")
  say "fetching Debian's source of libsdl2 $version from $mirror"
  "${apt[@]}" update >"$apt_dir/log" 2>&1 &&
    (cd "$apt_dir/get" && "${apt[@]}" source --download-only "libsdl2=$version") >>"$apt_dir/log" 2>&1 ||
    { tail -n 20 "$apt_dir/log" >&2; fail "could not fetch the libsdl2 $version source package from $mirror"; }
  # apt has checked the files against the signed index; dpkg-source unpacks and applies Debian's patches.
  dpkg-source -q --no-check -x "$apt_dir/get"/libsdl2_*.dsc "$out/src" >>"$apt_dir/log" 2>&1 ||
    { tail -n 20 "$apt_dir/log" >&2; fail "could not unpack the libsdl2 source package"; }
}

# ---- The build ----------------------------------------------------------------------------------

# Every back end that SDL can load at run time is loaded so (the *_SHARED options, on by default);
# the ones that it could only link directly, or that a game window never uses, are left out.
build_static() {
  local options=(-DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_STATIC_PIC=ON -DSDL_TEST=OFF -DSDL_RPATH=OFF
    -DSDL_X11_SHARED=ON -DSDL_WAYLAND_SHARED=ON -DSDL_WAYLAND_LIBDECOR_SHARED=ON
    -DSDL_ALSA_SHARED=ON -DSDL_PULSEAUDIO_SHARED=ON -DSDL_PIPEWIRE_SHARED=ON
    -DSDL_JACK=OFF -DSDL_SNDIO=OFF -DSDL_ESD=OFF -DSDL_ARTS=OFF -DSDL_NAS=OFF -DSDL_DIRECTFB=OFF
    -DSDL_KMSDRM=OFF -DSDL_LIBSAMPLERATE=OFF -DSDL_HIDAPI_LIBUSB=OFF)
  say "building (about two minutes of CPU, once)"
  rm -rf "$out/build" "$out/install"
  cmake -S "$out/src" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$out/install" "${options[@]}" >"$out/build.log" 2>&1 &&
    cmake --build "$out/build" >>"$out/build.log" 2>&1 &&
    cmake --install "$out/build" >>"$out/build.log" 2>&1 ||
    { tail -n 30 "$out/build.log" >&2; fail "the build failed (log: $out/build.log)"; }
  echo "$version" >"$stamp"
}

[ -f "$out/src/CMakeLists.txt" ] && [ "$(cat "$out/src-version" 2>/dev/null)" = "$version" ] || {
  fetch_source
  echo "$version" >"$out/src-version"
}
build_static
say "ready in $SECONDS s: $out/install/lib/libSDL2.a"
