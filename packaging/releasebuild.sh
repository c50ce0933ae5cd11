#!/bin/sh
# SPDX-License-Identifier: MIT
# Configures and builds the game as a packager would (Release, Debian layout, no tests) in a
# folder of its own and makes the Debian package there, for the lintian and hardening checks.
# Every file is compiled on its own (no precompiled headers), as a first build anywhere would.
# What it prints goes to BUILD-FOLDER.log (scripts/test.sh shows it as it comes), all of it on
# standard error as well when it fails. CMAKE_BUILD_PARALLEL_LEVEL sets the compile jobs (one a
# core by default).
#   releasebuild.sh SOURCE-FOLDER BUILD-FOLDER GENERATOR COMPILER [LAUNCHER]
set -eu
source=$1 build=$2 generator=$3 compiler=$4 launcher=${5:-}

log="$build.log"
mkdir -p "$build"
run() {
    if ! "$@" >>"$log" 2>&1; then
        cat "$log" >&2
        exit 1
    fi
}
: >"$log"
run cmake -S "$source" -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DPEXILO_DEBIAN_LAYOUT=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
    -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" \
    -DPEXILO_PRECOMPILED_HEADERS=OFF
run cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
rm -f "$build"/*.deb
(cd "$build" && run cpack -G DEB)
ls "$build"/*.deb
