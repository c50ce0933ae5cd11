#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times a new player's first minutes: a fresh clone of a commit, one of the project's scripts
# started in it, until the game's window is mapped on a private Xvfb.
#   bench/fresh-clone.sh [COMMIT [SCRIPT]]     (default: HEAD, scripts/play.sh)
# "Fresh" here: a new clone with no build folder and the compiler cache turned off
# (CCACHE_DISABLE=1); the Debian packages are whatever this machine has installed, so the
# script's install step only checks them. Needs xvfb and xdotool; run on demand, never by CTest.
set -euo pipefail
repo=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
script=${2:-scripts/play.sh}
commit=$(git -C "$repo" rev-parse --verify "${1:-HEAD}^{commit}")
for tool in Xvfb xauth xdotool git; do
    command -v "$tool" >/dev/null || { echo "fresh-clone.sh: needs $tool" >&2; exit 1; }
done
source "$repo/scripts/setup.sh"
source "$repo/scripts/displays.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/pexilo-fresh.XXXXXX")
game=
finish() {
    # Only what this script started, by process id.
    [[ -n "$game" ]] && kill -- -"$game" 2>/dev/null || true
    stop_displays
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
# A private X server (scripts/displays.sh) with no window manager: the game only has to map.
start_x --no-window-manager >/dev/null
display=$DISPLAY

start=$(date +%s.%N)
git clone -q --no-local "$repo" "$work/clone"
git -C "$work/clone" checkout -q "$commit"
mkdir -m 700 "$work/runtime"
# A session of its own, so that the whole tree of the script can be ended by its group.
setsid env DISPLAY="$display" CCACHE_DISABLE=1 XDG_RUNTIME_DIR="$work/runtime" NO_COLOR=1 \
    "$work/clone/$script" >"$work/script.log" 2>&1 &
game=$!
until DISPLAY="$display" xdotool search --onlyvisible --name '^Pexilo$' >/dev/null 2>&1; do
    if ! kill -0 "$game" 2>/dev/null; then
        cat "$work/script.log" >&2
        echo "fresh-clone.sh: $script ended before a window showed" >&2
        exit 1
    fi
    sleep 0.2
done
end=$(date +%s.%N)
printf 'commit %s, %s: clone to window %.1f s; load average %s\n' \
    "$(git -C "$work/clone" rev-parse --short HEAD)" "$script" "$(echo "$end - $start" | bc)" \
    "$(cut -d' ' -f1-3 /proc/loadavg)"
grep -c 'Building\|Linking' "$work/script.log" | sed 's/^/build steps: /'
