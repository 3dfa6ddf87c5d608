#!/usr/bin/env bash
# Installs the packaged fonts under assets/fonts/ (never committed): Poppins Bold and Medium from
# the npm font package, DejaVu Sans from the Debian package. Does nothing when they are present.
set -euo pipefail
cd "$(dirname "$0")/../.."

FONTS=assets/fonts
POPPINS_PACKAGE="@expo-google-fonts/poppins@0.4.1"
mkdir -p "$FONTS"

if [ ! -s "$FONTS/DejaVuSans.ttf" ]; then
  src=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
  if [ ! -s "$src" ]; then
    echo "fonts: $src is missing; install fonts-dejavu-core" >&2
    exit 1
  fi
  cp "$src" "$FONTS/DejaVuSans.ttf"
fi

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
