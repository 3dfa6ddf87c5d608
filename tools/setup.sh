#!/usr/bin/env bash
# Installs whatever the build needs and this machine lacks. Safe to run again: when everything is
# present it changes nothing, and it only ever installs missing packages (no recommended extras, no
# upgrade of anything already installed). Called by every Makefile target that builds.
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
  fonts-dejavu-core fonts-symbola woff2
  emscripten node-acorn chromium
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

# What apt would do for these package names, one line per package it would unpack:
# "NAME INSTALLED NEW" for an upgrade of an installed package, "NAME - NEW" for a new one.
simulate() {
  apt-get install -s -y --no-install-recommends "$@" 2>&1 |
    awk '/^Inst [^ ]+ \[/ { print $2, substr($3, 2, length($3) - 2), substr($4, 2) }
         /^Inst [^ ]+ \(/ { print $2, "-", substr($3, 2) }'
}

# "NAME SOURCE" for each NAME=VERSION given (one apt-cache call for them all).
sources_of() {
  apt-cache show --no-all-versions "$@" 2>/dev/null |
    awk '/^Package:/ { if (p != "") print p, (s != "" ? s : p); p = $2; s = "" }
         /^Source:/ { s = $2 }
         END { if (p != "") print p, (s != "" ? s : p) }'
}

# Never upgrades an installed package. `--no-upgrade` only keeps the packages named on the command
# line: a missing -dev package names its runtime library at exactly its own version (libudev-dev
# wants libudev1 of the same build), so when the archive has moved on since the machine was made,
# apt installs the newest -dev package and upgrades the library, and with it everything built
# from the same source (libudev1 drags systemd along, libmount1 util-linux and mount). Instead
# every new package from the source of a package apt wants to upgrade is asked for at the
# version that is installed, which the archive usually still holds; when it does not, set-up
# stops and says which upgrades the missing packages need, having changed nothing.
# Sets PLANNED (what to name to apt-get) and PINNED_DEPENDENCIES (dependencies named only to pin
# their version).
plan_without_upgrades() {
  local -a specs=("$@") pinned=()
  local round plan upgrades news name old new src sibling i found changed
  for round in 1 2 3 4 5 6 7 8; do
    plan=$(simulate "${specs[@]}")
    upgrades=$(awk '$2 != "-"' <<<"$plan")
    if [ -z "$upgrades" ]; then
      PLANNED=("${specs[@]}")
      PINNED_DEPENDENCIES=("${pinned[@]}")
      return 0
    fi
    news=$(awk '$2 == "-" { print $1 "=" $3 }' <<<"$plan")
    [ -n "$news" ] || break
    local -A new_source=() upgrade_source=()
    while read -r name src; do new_source[$name]=$src; done < <(sources_of $news)
    while read -r name src; do upgrade_source[$name]=$src; done < \
      <(sources_of $(awk '{ print $1 "=" $2 }' <<<"$upgrades"))
    changed=0
    while read -r name old new; do
      src=${upgrade_source[$name]:-$name}
      for sibling in "${!new_source[@]}"; do
        [ "${new_source[$sibling]}" = "$src" ] || continue
        apt-cache madison "$sibling" | awk -F'|' '{ gsub(/ /, "", $2); print $2 }' |
          grep -qxF "$old" || continue
        found=0
        for i in "${!specs[@]}"; do
          if [ "${specs[$i]%%=*}" = "$sibling" ]; then
            found=1
            if [ "${specs[$i]}" != "$sibling=$old" ]; then
              specs[$i]="$sibling=$old"
              changed=1
            fi
          fi
        done
        if ((!found)); then
          specs+=("$sibling=$old")
          pinned+=("$sibling")
          changed=1
        fi
      done
    done <<<"$upgrades"
    ((changed)) || break
  done
  echo "setup: installing ${missing[*]} would upgrade these installed packages:" >&2
  awk '{ print "  " $1 " " $2 " -> " $3 }' <<<"$upgrades" >&2
  echo "setup: nothing was changed; install the missing packages by hand if those upgrades" \
    "are wanted" >&2
  return 1
}

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  PLANNED=()
  PINNED_DEPENDENCIES=()
  plan_without_upgrades "${missing[@]}"
  if [ "${PLANNED[*]}" != "${missing[*]}" ]; then
    echo "setup: at the installed versions of their libraries: ${PLANNED[*]}"
  fi
  $SUDO apt-get install -y -qq --no-install-recommends --no-upgrade "${PLANNED[@]}"
  # Dependencies named only to pin their version stay marked as dependencies.
  if ((${#PINNED_DEPENDENCIES[@]})); then
    $SUDO apt-mark auto "${PINNED_DEPENDENCIES[@]}" >/dev/null
  fi
fi

# Further set-up steps (fonts and other packaged assets) live in tools/setup.d/, run in order.
if [ -d tools/setup.d ]; then
  for step in tools/setup.d/*.sh; do
    [ -e "$step" ] || continue
    bash "$step"
  done
fi
