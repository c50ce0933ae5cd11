#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building, playing and testing Pexilo need on Debian 12, and nothing twice.
# Sourced by play.sh and test.sh; safe to run on its own.
set -euo pipefail

say() { printf '\033[1mpexilo:\033[0m %s\n' "$*"; }
die() { printf '\033[1;31mpexilo: %s\033[0m\n' "$*" >&2; exit 1; }

packages=(
    g++ cmake ninja-build pkg-config        # the toolchain
    qt6-base-dev qt6-base-dev-tools libgl-dev # Qt 6 Widgets and its build tools
    qt6-qpa-plugins                         # the X11 and the headless (offscreen) platforms
    fonts-arphic-uming                      # a Song face standing in for 宋体 and 新宋体
    fonts-wqy-zenhei                        # a Hei face standing in for 黑体
    fontconfig libfontconfig-dev            # the installed font families, listed at start
    desktop-file-utils appstream            # the checks of the desktop entry and the metainfo
)

install_missing() {
    command -v dpkg-query >/dev/null || die "this set-up needs Debian (dpkg-query not found)"
    local missing=()
    for package in "${packages[@]}"; do
        if [[ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != *"ok installed" ]]; then
            missing+=("$package")
        fi
    done
    if ((${#missing[@]} == 0)); then
        say "all packages present"
        return
    fi
    local sudo=()
    if ((EUID != 0)); then
        command -v sudo >/dev/null || die "not root and no sudo: install ${missing[*]} by hand"
        sudo=(sudo)
    fi
    say "installing ${missing[*]}"
    "${sudo[@]}" apt-get update -q || die "apt-get update failed"
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
        "${missing[@]}" || die "apt-get install failed"
}

# configure_and_build DIR BUILD_TYPE [extra cmake arguments...]
configure_and_build() {
    local dir=$1 type=$2
    shift 2
    local root
    root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
    if [[ ! -f "$dir/CMakeCache.txt" ]]; then
        say "configuring $type build in $dir"
        cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" \
            || die "cmake configuration failed"
    fi
    say "building in $dir"
    cmake --build "$dir" --parallel || die "build failed"
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    install_missing
fi
