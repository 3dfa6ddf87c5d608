#!/usr/bin/env bash
# Installs whatever the build needs and this machine lacks. Safe to run again: when everything is
# present it changes nothing, and it only ever names missing packages (no recommended extras, no
# upgrades of what is already there). Called by every Makefile target that builds.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian packages (the one list of them).
PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libssl-dev libpcg-cpp-dev
  libsdl2-dev libepoxy-dev libglm-dev libstb-dev libtinygltf-dev libwebp-dev
  libcurl4-openssl-dev ca-certificates libcpp-httplib-dev librsvg2-bin librsvg2-dev libvorbis-dev sox
  libgl1-mesa-dri libegl-mesa0 libegl1 libgles2
  fonts-dejavu-core fonts-symbola
  emscripten node-acorn
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Node.js and npm fetch the font packages; some machines carry them outside Debian's packages.
if ! command -v node >/dev/null 2>&1; then missing+=(nodejs); fi
if ! command -v npm >/dev/null 2>&1; then missing+=(npm); fi

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends --no-upgrade "${missing[@]}"
fi

# Further set-up steps (fonts and other packaged assets) live in tools/setup.d/, run in order.
if [ -d tools/setup.d ]; then
  for step in tools/setup.d/*.sh; do
    [ -e "$step" ] || continue
    bash "$step"
  done
fi
