#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks that the changelog parses as Debian's and that its newest entry is the version the
# build declares: a new version needs its entry.
#   checkchangelog.sh CHANGELOG VERSION
set -eu
changelog=$1 version=$2

newest=$(dpkg-parsechangelog -l "$changelog" -S Version)
if [ "$newest" != "$version" ]; then
    echo "$changelog: newest entry is '$newest', the build declares $version" >&2
    exit 1
fi
dpkg-parsechangelog -l "$changelog"
