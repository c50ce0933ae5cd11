#!/bin/sh
# SPDX-License-Identifier: MIT
# Starts the program of a Release build, as the package ships it (the test builds are all
# sanitized): it answers --version and --help and refuses a bad board with status 2 and one line.
#   checkprogram.sh PROGRAM
set -eu
program=$1
export LC_ALL=C LANGUAGE=
fail() { echo "$program: $*" >&2; exit 1; }

out=$("$program" --version) || fail "--version gave status $?"
case $out in "pexilo "[0-9]*) ;; *) fail "--version printed: $out" ;; esac
"$program" --help | grep -q -- '--board' || fail "--help does not give --board"
status=0
err=$("$program" --board 1,2 2>&1 >/dev/null) || status=$?
[ "$status" -eq 2 ] || fail "a bad board gave status $status, not 2"
[ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] && case $err in "pexilo: "*) true ;; *) false ;; esac \
    || fail "a bad board was not refused in one line: $err"
echo "the Release program answers --version, --help and a bad board"
