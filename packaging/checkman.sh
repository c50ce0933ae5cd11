#!/bin/sh
# SPDX-License-Identifier: MIT
# Renders each manual page as man and lintian do (UTF-8, 80 columns, groff's warnings on) and
# fails on any message from the formatter.
#   checkman.sh PAGE...
set -eu
status=0
for page in "$@"; do
    messages=$(LC_ALL=C.UTF-8 MANWIDTH=80 MANROFFSEQ='' \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null) || {
        echo "$page: man failed" >&2
        status=1
    }
    if [ -n "$messages" ]; then
        printf '%s:\n%s\n' "$page" "$messages" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "all pages render without a warning"
exit "$status"
