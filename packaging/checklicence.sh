#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks that LICENSE is the MIT licence and that every tracked file whose format has comments
# starts with its SPDX line (in its first three lines: a shebang or an XML declaration may come
# first). Pictures, Markdown, the Debian changelog and the benchmarks' reference positions
# (bench/positions/: published data whose format has no comments; its README says where each
# file comes from) are exempt, and so are the translation catalogues: lupdate and Qt Linguist write them whole and keep no
# comment of ours (the copyright file's "Files: *" covers them).
#   checklicence.sh SOURCE-FOLDER
set -eu
cd "$1"

if ! head -n 1 LICENSE 2>/dev/null | grep -qx 'MIT License' \
    || ! grep -qx 'Copyright (c) 2026 the Pexilo developers' LICENSE; then
    echo "LICENSE: missing, or not the MIT licence of the Pexilo developers" >&2
    exit 1
fi

# The tracked files, or every file outside the build folders where there is no git.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files)
else
    files=$(find . \( -path './build*' -o -path './.git' -o -path './.cache' \) -prune -o -type f -print \
        | sed 's|^\./||')
fi

missing=0
checked=0
for file in $files; do
    case $file in
        LICENSE | *.md | *.png | *.jpg | *.ico | packaging/changelog | translations/*.ts) continue ;;
        bench/positions/*.txt) continue ;;
    esac
    [ -f "$file" ] || continue # deleted but not yet committed
    checked=$((checked + 1))
    if ! head -n 3 "$file" | grep -q 'SPDX-License-Identifier: MIT'; then
        echo "$file: no 'SPDX-License-Identifier: MIT' line at the top" >&2
        missing=$((missing + 1))
    fi
done
if [ "$missing" -ne 0 ]; then
    echo "$missing of $checked files lack their SPDX line" >&2
    exit 1
fi
echo "LICENSE present; all $checked source files carry their SPDX line"
