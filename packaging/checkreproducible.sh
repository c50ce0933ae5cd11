#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks that the two package builds (packaging_release_build's and packaging_second_build's,
# made in two folders) install the same files bit for bit, and that the program names neither
# build folder nor the source folder. The second build is removed when they are the same.
#   checkreproducible.sh SOURCE-FOLDER FIRST-BUILD SECOND-BUILD
set -eu
source=$1 first=$2 second=$3

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
for build in first second; do
    eval folder=\$$build
    set -- "$folder"/pexilo_*.deb
    [ $# -eq 1 ] && [ -f "$1" ] || { echo "no single package in $folder" >&2; exit 1; }
    dpkg-deb -x "$1" "$work/$build"
done

failed=0
# Every installed file, whatever it is called: the program, the tables, the pages, the icons...
(cd "$work/first" && find . -type f | LC_ALL=C sort) >"$work/first.list"
(cd "$work/second" && find . -type f | LC_ALL=C sort) >"$work/second.list"
if ! diff -u "$work/first.list" "$work/second.list"; then
    echo "the two packages install different files" >&2
    failed=1
fi
while read -r file; do
    [ -f "$work/second/$file" ] || continue
    if ! cmp -s "$work/first/$file" "$work/second/$file"; then
        echo "differs between the two builds: ${file#.}" >&2
        failed=1
    fi
done <"$work/first.list"
grep -q '^\./usr/games/pexilo$' "$work/first.list" || { echo "no /usr/games/pexilo" >&2; failed=1; }
grep -q '^\./usr/share/games/pexilo/' "$work/first.list" \
    || { echo "no table in /usr/share/games/pexilo" >&2; failed=1; }

# No folder of either build, nor the sources, in the program's text, in 8-bit or UTF-16.
for build in first second; do
    program="$work/$build/usr/games/pexilo"
    for path in "$first" "$second" "$source"; do
        path=$(cd -- "$path" && pwd -P)
        for encoding in s l; do
            if strings -a -e "$encoding" "$program" | grep -F -e "$path"; then
                echo "the $build build's program names $path (strings -e$encoding)" >&2
                failed=1
            fi
        done
    done
done

if [ "$failed" -eq 0 ]; then
    echo "both builds install the same $(wc -l <"$work/first.list") files, and name no build folder"
    rm -rf -- "$second" "$second.log"
fi
exit "$failed"
