#!/bin/sh
# SPDX-License-Identifier: MIT
# lintian on the package made in the release folder: no error and no warning. Info and pedantic
# tags are shown as well; today there are none. One that appears is fixed, or overridden with
# its reason on one line in a lintian-overrides file that the Debian layout installs as
# usr/share/lintian/overrides/pexilo.
#   runlintian.sh RELEASE-FOLDER
set -eu
deb=$(ls "$1"/pexilo_*.deb)
# lintian refuses to run as root without this; in CI the suite runs as root.
allow=
[ "$(id -u)" -eq 0 ] && allow=--allow-root
# lintian leaves a cache of the ELF files it read (mldbm-elf-*) in the temporary folder: one of
# its own here, removed however this ends.
TMPDIR=$(mktemp -d)
export TMPDIR
trap 'rm -rf -- "$TMPDIR"' EXIT
lintian $allow --fail-on error,warning --display-info --pedantic --show-overrides \
    --tag-display-limit 0 "$deb"
echo "lintian: no error or warning in $deb"
