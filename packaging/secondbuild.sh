#!/bin/sh
# SPDX-License-Identifier: MIT
# The package built a second time for the reproducibility check (checkreproducible.sh): anew
# each time, in its own folder, and without the compiler cache, which would hand back the first
# build's objects and hide any path in them. What it prints goes to SECOND-BUILD.log.
#   secondbuild.sh SOURCE-FOLDER SECOND-BUILD GENERATOR COMPILER
set -eu
source=$1 second=$2 generator=$3 compiler=$4

rm -rf -- "$second"
CCACHE_DISABLE=1 exec sh "$(dirname -- "$0")/releasebuild.sh" "$source" "$second" "$generator" \
    "$compiler" ""
