#!/bin/sh
# SPDX-License-Identifier: MIT
# Checks that a Release build carries Debian's hardening, on the program it made: a
# position-independent executable, relocations bound at start and then read-only, the stack
# protector, fortified libc calls; and on its object files the x86 control-flow protection
# (the program itself cannot show it: Debian 12's C start-up files lack the property, and the
# linker keeps it only when every input has it). Each failure says what readelf showed.
#   checkhardening.sh BUILD-FOLDER PROGRAM
set -eu
build=$1 program=$2
status=0
fail() {
    echo "$program: $*" >&2
    status=1
}

header=$(readelf -hW "$program")
dynamic=$(readelf -dW "$program")
segments=$(readelf -lW "$program")
symbols=$(readelf --dyn-syms -W "$program" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')

echo "$header" | grep -q 'Type:[[:space:]]*DYN' || fail "not position-independent (type is not DYN)"
echo "$dynamic" | grep -q 'FLAGS_1.*PIE' || fail "no PIE flag in the dynamic section"
echo "$segments" | grep -q 'GNU_RELRO' || fail "no GNU_RELRO segment (-Wl,-z,relro)"
echo "$dynamic" | grep -Eq '\(FLAGS\).*BIND_NOW|FLAGS_1.*NOW' || fail "no BIND_NOW (-Wl,-z,now)"
echo "$symbols" | grep -qx '__stack_chk_fail' || fail "no stack protector (__stack_chk_fail)"

# At level 2 fortification turns every call of the printf family into its __*_chk form, and
# the string and memory calls whose buffer sizes the compiler knows. A plain printf-family call
# means the program was built without it; memcpy and the like stay plain where sizes are known
# only at run time, so they prove nothing.
fortified=$(echo "$symbols" | grep -E '^__.*_chk$' | grep -vx '__stack_chk_fail' || true)
plain=$(echo "$symbols" | grep -Ex 'v?(f|s|sn|d)?printf' || true)
[ -z "$plain" ] || fail "unfortified libc calls (-D_FORTIFY_SOURCE):" $plain
# Where the program makes no call that fortification changes, its compile commands must say it.
commands="$build/compile_commands.json"
if [ -z "$fortified" ]; then
    unfortified=$(grep '"command"' "$commands" 2>/dev/null | grep -v -- '-D_FORTIFY_SOURCE=[23]' \
        || true)
    if [ ! -f "$commands" ]; then
        fail "no __*_chk call and no $commands to show -D_FORTIFY_SOURCE"
    elif [ -n "$unfortified" ]; then
        fail "compiled without -D_FORTIFY_SOURCE: $(echo "$unfortified" | head -n 3)"
    fi
fi

case $(uname -m) in
    x86_64 | i?86)
        objects=$(find "$build" -path '*.dir/*' -name '*.o')
        [ -n "$objects" ] || fail "no object files in $build"
        for object in $objects; do
            readelf -nW "$object" | grep -q 'x86 feature:.*IBT.*SHSTK' \
                || fail "$object: no IBT and SHSTK property (-fcf-protection)"
        done ;;
esac

if [ "$status" -ne 0 ]; then
    printf '%s\n%s\n%s\n' "$header" "$dynamic" "$segments" >&2
    exit 1
fi
echo "hardened: PIE, RELRO, BIND_NOW, stack protector, fortified:" \
    ${fortified:-"no call needs it; every compile command has -D_FORTIFY_SOURCE"}, \
    "control-flow protection in every object"
