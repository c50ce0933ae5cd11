#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the build into a folder of its own under /usr and lets AppStream compose a catalogue
# from it, as a distribution makes its software centre data. The catalogue must hold the
# application with its icon cached at 64x64 and 128x128, the sizes software centres show.
#   compose.sh BUILD-FOLDER WORK-FOLDER APP-ID
set -eu
build=$1 work=$2 id=$3

rm -rf "$work"
mkdir -p "$work"
if ! DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    exit 1
fi

appstreamcli compose --no-net --no-color --origin=pexilo --print-report=full \
    --result-root="$work/out" "$work/root"

catalogue="$work/out/share/swcatalog/xml/pexilo.xml.gz"
[ -f "$catalogue" ] || catalogue=$(find "$work/out" -name 'pexilo.xml.gz' | head -n 1)
if [ -z "$catalogue" ] || [ ! -f "$catalogue" ]; then
    echo "compose wrote no catalogue; its files:" >&2
    find "$work/out" >&2
    exit 1
fi
status=0
gzip -dc "$catalogue" | grep -q "<id>$id</id>" || {
    echo "$catalogue: no component $id" >&2
    status=1
}
for size in 64 128; do
    icon="<icon type=\"cached\" width=\"$size\" height=\"$size\">"
    if ! gzip -dc "$catalogue" | grep -qF "$icon"; then
        echo "$catalogue: no cached icon at ${size}x$size" >&2
        status=1
    fi
    if [ -z "$(find "$work/out" -path "*/${size}x$size/*" -name '*.png')" ]; then
        echo "compose cached no ${size}x$size icon file" >&2
        status=1
    fi
done
if [ "$status" -ne 0 ]; then
    gzip -dc "$catalogue" >&2
    exit 1
fi
echo "catalogue $catalogue holds $id with its icons at 64 and 128"
