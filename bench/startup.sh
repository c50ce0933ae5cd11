#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up as instructions: what the game executes from its start until it sits idle with its
# window shown, counted by callgrind (user space) on an Xvfb of its own without a window
# manager, beside the floor counted the same way in the same run: bench_floor, a bare Qt window
# of the 4x4 window's size and controls. A count hardly moves from run to run, whatever the
# machine's load, where a time scatters; the ratio to the floor is the figure.
#
#   bench/startup.sh BUILD_FOLDER [RUNS [SETTLE]]
#
# BUILD_FOLDER is a build with the benchmarks (pexilo and bench/bench_floor in it); RUNS
# (default 3) rounds of floor then game; SETTLE (default 3) seconds each runs on once its window
# shows (under callgrind everything runs some 50 times slower). The language is LANG_FOR_RUNS
# (default zh_CN.UTF-8). Prints each count, then the medians and their ratio. Installs what it
# needs (valgrind, Xvfb, xdotool, xprop) through scripts/setup.sh. No other copy of the game may
# run for the same user meanwhile (its lock would make the game show a box and quit).
set -uo pipefail

if [[ $# -lt 1 || $# -gt 3 ]]; then
    echo "usage: $0 BUILD_FOLDER [RUNS [SETTLE]]" >&2
    exit 2
fi
build=$(realpath -- "$1")
runs=${2:-3}
settle=${3:-3}
[[ -x "$build/pexilo" && -x "$build/bench/bench_floor" && "$runs" =~ ^[1-9][0-9]?$
   && "$settle" =~ ^[1-9][0-9]?$ ]] || {
    echo "$0: need a build folder with pexilo and bench/bench_floor, 1 to 99 runs and 1 to 99 seconds" >&2
    exit 2
}
root=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/setup.sh"
source "$root/scripts/displays.sh"
set +e # the waits below expect failures
install_missing "${bench_packages[@]}" || exit 1

work=$(mktemp -d)
running= # the program under callgrind, till it has ended
cleanup() {
    [[ -n "$running" ]] && kill "$running" 2>/dev/null && wait "$running"
    stop_displays
    rm -rf -- "$work"
}
trap cleanup EXIT
mkdir -p "$work/config" "$work/cache" "$work/runtime"
chmod 700 "$work/runtime"
start_x --no-window-manager >/dev/null
unset WAYLAND_DISPLAY

# count NAME PROGRAM...: one run under callgrind; prints its instruction count.
count() {
    local name=$1 out=$work/$1.$RANDOM.cg
    shift
    env -u QT_QPA_PLATFORM HOME="$work" XDG_CONFIG_HOME="$work/config" \
        XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime" \
        LANG="${LANG_FOR_RUNS:-zh_CN.UTF-8}" LANGUAGE= LC_ALL= \
        valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >"$work/$name.log" 2>&1 &
    local pid=$!
    running=$pid
    local window
    window=$(timeout 240 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    if [[ -z "$window" ]]; then
        echo "$name: no window within 240 s" >&2
        kill "$pid" 2>/dev/null; wait "$pid"
        return 1
    fi
    # The game's single-instance lock is the user's whatever the environment: with another copy
    # running for this user, the game shows its box and quits, which is not its start-up.
    if xprop -id "$window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _DIALOG; then
        echo "$name: a box instead of its window: is another copy of the game running for $(id -un)?" >&2
        kill "$pid" 2>/dev/null; wait "$pid"
        return 1
    fi
    sleep "$settle"
    kill -TERM "$pid"
    wait "$pid"
    running=
    sed -n 's/^summary: //p; s/^totals: //p' "$out" | head -n 1
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

: >"$work/floor" && : >"$work/pexilo"
for i in $(seq "$runs"); do
    floor=$(count floor "$build/bench/bench_floor") || exit 1
    game=$(count pexilo "$build/pexilo") || exit 1
    [[ "$floor" =~ ^[0-9]+$ && "$game" =~ ^[0-9]+$ ]] || { echo "$0: no count read" >&2; exit 1; }
    echo "$floor" >>"$work/floor"
    echo "$game" >>"$work/pexilo"
    printf 'run %d: floor %d, pexilo %d\n' "$i" "$floor" "$game"
done
floor=$(median <"$work/floor")
game=$(median <"$work/pexilo")
awk -v runs="$runs" -v floor="$floor" -v game="$game" \
    'BEGIN { printf "median of %d: floor %d, pexilo %d, ratio %.3f\n", runs, floor, game, game / floor }'
