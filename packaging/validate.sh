#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks the AppStream metainfo as a software centre would read it, pedantic hints included (they
# are shown; errors and warnings fail), and that its newest release is the version the build
# declares.
#   validate.sh METAINFO-FILE VERSION
set -eu
metainfo=$1 version=$2

appstreamcli validate --pedantic --explain --no-net "$metainfo"

newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
if [ "$newest" != "$version" ]; then
    echo "$metainfo: newest release is '$newest', the build declares $version" >&2
    exit 1
fi
echo "metainfo valid, its newest release $version"
