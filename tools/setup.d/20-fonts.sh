#!/usr/bin/env bash
# Installs the packaged fonts under assets/fonts/ (never committed): Poppins Bold and Medium from
# the npm font package, the display face Ubuntu Sans (its variable Latin file from the npm font
# package, WOFF2 turned into TrueType by Debian's woff2 tools), DejaVu Sans from the Debian
# package, and the Symbola symbol face (Debian package fonts-symbola) for the few pictographs
# neither text face carries. Does nothing when they are present.
set -euo pipefail
cd "$(dirname "$0")/../.."

FONTS=assets/fonts
POPPINS_PACKAGE="@expo-google-fonts/poppins@0.4.1"
DISPLAY_PACKAGE="@fontsource-variable/ubuntu-sans@5.3.0"
mkdir -p "$FONTS"

# Copies one font file of an installed Debian package, installing the package when missing.
copy_debian_font() {
  local package=$1 src=$2 dest=$3
  [ -s "$dest" ] && return 0
  if [ ! -s "$src" ]; then
    echo "fonts: installing $package"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends --no-upgrade "$package" ||
      { $sudo apt-get update -qq &&
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends --no-upgrade "$package"; }
  fi
  if [ ! -s "$src" ]; then
    echo "fonts: $src is missing; install $package" >&2
    exit 1
  fi
  cp "$src" "$dest"
}

copy_debian_font fonts-dejavu-core /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "$FONTS/DejaVuSans.ttf"
copy_debian_font fonts-symbola /usr/share/fonts/truetype/ancient-scripts/Symbola_hint.ttf \
  "$FONTS/Symbola.ttf"

if [ ! -s "$FONTS/Poppins-Bold.ttf" ] || [ ! -s "$FONTS/Poppins-Medium.ttf" ]; then
  work=tools/.npm
  rm -rf "$work"
  mkdir -p "$work"
  (cd "$work" && npm pack --silent "$POPPINS_PACKAGE" >/dev/null)
  archive=$(ls "$work"/*.tgz | head -n 1)
  tar -xzf "$archive" -C "$work" package/700Bold/Poppins_700Bold.ttf \
    package/500Medium/Poppins_500Medium.ttf
  cp "$work/package/700Bold/Poppins_700Bold.ttf" "$FONTS/Poppins-Bold.ttf"
  cp "$work/package/500Medium/Poppins_500Medium.ttf" "$FONTS/Poppins-Medium.ttf"
  rm -rf "$work"
fi

if [ ! -s "$FONTS/UbuntuSans-Variable.ttf" ]; then
  if ! command -v woff2_decompress >/dev/null 2>&1; then
    echo "fonts: woff2_decompress is missing; install woff2" >&2
    exit 1
  fi
  work=tools/.npm
  rm -rf "$work"
  mkdir -p "$work"
  (cd "$work" && npm pack --silent "$DISPLAY_PACKAGE" >/dev/null)
  archive=$(ls "$work"/*.tgz | head -n 1)
  tar -xzf "$archive" -C "$work" package/files/ubuntu-sans-latin-wght-normal.woff2
  woff2_decompress "$work/package/files/ubuntu-sans-latin-wght-normal.woff2" >/dev/null
  cp "$work/package/files/ubuntu-sans-latin-wght-normal.ttf" "$FONTS/UbuntuSans-Variable.ttf"
  rm -rf "$work"
fi
