#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/play.sh and scripts/test.sh run against stand-ins for dpkg-query, apt-get, sudo, cmake
# and ctest: nothing is installed or built, so this takes a second. Checks that play.sh installs
# only packages test.sh installs too (and fewer), that it builds the game alone in a folder of
# its own and starts it from there, and that a second run installs nothing and does not configure
# again. That the game builds with BUILD_TESTING=OFF is shown by packaging_release_build.
#   tst_scripts.sh SOURCE-FOLDER
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A copy of the scripts, so that their build folders land in the scratch folder.
root=$work/root
mkdir -p "$root/scripts" "$work/bin"
cp "$source_dir"/scripts/*.sh "$root/scripts/"

log=$work/log
stub() { printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/bin/$1"; chmod +x "$work/bin/$1"; }
# Nothing installed unless STUB_INSTALLED is set.
stub dpkg-query '[[ -n "${STUB_INSTALLED:-}" ]] && printf "install ok installed"; exit 0'
stub apt-get "echo \"apt-get \$*\" >>'$log'; [[ \$1 != install ]] || exit \${STUB_APT_STATUS:-0}"
stub sudo 'exec "$@"'
stub ctest 'exit 0'
# Configuring writes build.ninja; building writes a program that says how it was started.
stub cmake "echo \"cmake \$*\" >>'$log'
args=(\"\$@\")
for ((i = 0; i < \${#args[@]}; ++i)); do
    case \${args[i]} in
    -B) mkdir -p \"\${args[i+1]}\"; : >\"\${args[i+1]}/build.ninja\" ;;
    --build) printf '#!/bin/sh\necho \"started \$0 \$*\" >>%s\n' '$log' >\"\${args[i+1]}/pexilo\"
             chmod +x \"\${args[i+1]}/pexilo\" ;;
    esac
done"
export PATH="$work/bin:$PATH" NO_COLOR=1

installed_by() { sed -n 's/^apt-get install -y -q --no-install-recommends //p' "$log" | tr ' ' '\n' | sort; }

# play.sh on a machine that has nothing.
: >"$log"
"$root/scripts/play.sh" --board 8,1,3,4,0,2,7,6,5 >/dev/null || fail "play.sh failed: $(cat "$log")"
installed_by >"$work/play"
[[ -s $work/play ]] || fail "play.sh installed nothing on an empty machine"
grep -qx "cmake -S $root -B $root/build/play -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF" \
    "$log" || fail "play.sh did not configure the game alone in build/play: $(grep '^cmake' "$log")"
grep -qx "cmake --build $root/build/play --parallel" "$log" || fail "play.sh built elsewhere"
grep -qx "started $root/build/play/pexilo --board 8,1,3,4,0,2,7,6,5" "$log" \
    || fail "play.sh did not start build/play/pexilo with its arguments: $(grep '^started' "$log")"

# test.sh on the same machine; it is stopped at its install step, which is all that is looked at.
: >"$log"
if STUB_APT_STATUS=1 "$root/scripts/test.sh" >/dev/null 2>&1; then
    fail "test.sh went on after a failed install"
fi
installed_by >"$work/test"
[[ -s $work/test ]] || fail "test.sh installed nothing on an empty machine"
extra=$(comm -23 "$work/play" "$work/test")
[[ -z $extra ]] || fail "play.sh installs what test.sh does not: $extra"
[[ -n $(comm -13 "$work/play" "$work/test") ]] || fail "play.sh installs all that test.sh does"
for tool in lintian groff-base appstream-compose dpkg-dev; do
    ! grep -qx "$tool" "$work/play" || fail "play.sh installs $tool, which only the tests need"
done

# A second run: everything installed and configured; only the build runs again.
: >"$log"
STUB_INSTALLED=1 "$root/scripts/play.sh" >/dev/null || fail "play.sh failed the second time"
! grep -q '^apt-get' "$log" || fail "the second run installed: $(grep '^apt-get' "$log")"
! grep -q '^cmake -S' "$log" || fail "the second run configured again"
grep -qx "cmake --build $root/build/play --parallel" "$log" || fail "the second run did not build"

echo "play.sh installs $(wc -l <"$work/play") packages of test.sh's $(wc -l <"$work/test")," \
     "and builds the game alone in build/play"
