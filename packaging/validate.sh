#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks the desktop entry and the AppStream metainfo as a software centre would read them, and
# that the metainfo's newest release is the version the build declares.
#   validate.sh DESKTOP-FILE METAINFO-FILE VERSION
set -eu
desktop=$1 metainfo=$2 version=$3

desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"

newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
if [ "$newest" != "$version" ]; then
    echo "$metainfo: newest release is '$newest', the build declares $version" >&2
    exit 1
fi
echo "desktop entry and metainfo valid for $version"
