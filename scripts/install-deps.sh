#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the editor need; skips what is present.
set -euo pipefail

packages=(
  g++ clang cmake ninja-build pkg-config git
  libgtest-dev libbenchmark-dev
  libfltk1.3-dev libpng-dev libjpeg-dev zlib1g-dev
  libsdl2-dev libgl-dev libgl1-mesa-dri libvorbis-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
  xvfb xauth xdotool x11-apps x11-utils imagemagick libclang-rt-14-dev
  glslang-tools
  libstb-dev dpkg-dev xz-utils
  debootstrap # scripts/fresh_root.sh and scripts/game_root.sh (CI's fresh root, the bare-root proof)
)
# The engine's static libraries (scripts/static-libs.sh) are built from Debian's source packages
# of the -dev packages installed here (libsdl2-dev also brings the headers of SDL's X11, Wayland
# and sound back ends); dpkg-dev and xz-utils unpack them. libstb-dev: the engine's PNG and JPEG
# decoders.

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
