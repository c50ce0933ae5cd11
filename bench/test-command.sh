#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times the README's test command (scripts/test.sh) from a fresh clone of each COMMIT, one after
# the other, beside BUSY busy loops (`yes >/dev/null`, 2 by default; 0 for a quiet machine):
# the way to compare two versions of the command at the same load. With --cores, the command
# and the loops run on those processors alone (taskset's list, as 0,1 or 2-3): a machine of two
# cores on a larger one, and two such runs side by side on different cores.
#   bench/test-command.sh [--busy N] [--cores LIST] COMMIT...
# "Fresh": a new clone with no build folder and the compiler cache turned off (CCACHE_DISABLE=1);
# the Debian packages are whatever this machine has installed, so the install step only checks
# them. Each run's whole output is kept in FOLDER/<commit>.log, FOLDER named at the end. Run on
# demand, never by CTest: it takes as long as the test commands it times.
set -euo pipefail
repo=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
busy=2
if [[ ${1:-} == --busy ]]; then
    [[ ${2:-} =~ ^[0-9]$ ]] || { echo "test-command.sh: --busy takes a number from 0 to 9" >&2; exit 2; }
    busy=$2
    shift 2
fi
pin=()
if [[ ${1:-} == --cores ]]; then
    [[ ${2:-} =~ ^[0-9]+([-,][0-9]+)*$ ]] \
        || { echo "test-command.sh: --cores takes a list of processors, as 0,1 or 2-3" >&2; exit 2; }
    pin=(taskset -c "$2")
    "${pin[@]}" true 2>/dev/null || { echo "test-command.sh: no processors ${2@Q} here" >&2; exit 2; }
    shift 2
fi
(($# > 0)) || { echo "usage: $0 [--busy N] [--cores LIST] COMMIT..." >&2; exit 2; }
commits=()
for name in "$@"; do
    commits+=("$(git -C "$repo" rev-parse --verify --quiet "$name^{commit}")") \
        || { echo "test-command.sh: no commit ${name@Q}" >&2; exit 2; }
done

out=$(mktemp -d "${TMPDIR:-/tmp}/pexilo-test-command.XXXXXX")
loops=() run=
finish() {
    [[ -z $run ]] || kill -- "-$run" 2>/dev/null || true
    ((${#loops[@]} == 0)) || kill "${loops[@]}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$out/clone"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

for ((i = 0; i < busy; ++i)); do
    "${pin[@]}" yes >/dev/null &
    loops+=($!)
done
for commit in "${commits[@]}"; do
    short=$(git -C "$repo" rev-parse --short "$commit")
    rm -rf "$out/clone"
    git clone -q --no-local "$repo" "$out/clone"
    git -C "$out/clone" checkout -q "$commit"
    start=$SECONDS
    status=0
    # A session of its own, so that the whole tree of the command can be ended by its group.
    setsid "${pin[@]}" env -u CMAKE_CXX_COMPILER_LAUNCHER CCACHE_DISABLE=1 CI=true NO_COLOR=1 \
        bash "$out/clone/scripts/test.sh" >"$out/$short.log" 2>&1 &
    run=$!
    wait "$run" || status=$?
    run=
    elapsed=$((SECONDS - start))
    printf '%s: %d min %02d s, exit status %d, %d busy loops beside it%s; its last line: %s\n' \
        "$short" $((elapsed / 60)) $((elapsed % 60)) "$status" "$busy" \
        "${pin[*]:+ (${pin[*]})}" "$(tail -n 1 "$out/$short.log")"
done
echo "the logs: $out"
