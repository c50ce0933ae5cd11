#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the real program many times in a row on a display of its own and quits it as a player
# does, with the quit button (Tab, Tab, Space through the display's real keyboard), and counts
# the copies that are still running 3 s later: a quit must always end the process, whatever the
# window system's teardown does. A measurement to run by hand, not a test.
#   scripts/quitloop.sh wayland|xcb|xcb-close [COUNT [PROGRAM]]
# wayland: weston (its X11 backend) on Xvfb, with QT_QPA_PLATFORM=wayland; xcb: Xvfb with openbox;
# xcb-close: the same, the window closed by the window manager (Alt+F4) instead of the button.
# A copy still running is stopped after its threads' stacks are written down (gdb).
# COUNT defaults to 200, PROGRAM to build/test/pexilo. Installs what it needs: the test packages
# and xdotool, which types the keys.
set -euo pipefail
root=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
source "$root/scripts/setup.sh"
source "$root/scripts/displays.sh"

platform=${1:-}
count=${2:-200}
program=${3:-$root/build/test/pexilo}
quit_keys=(Tab Tab space)
if [[ $platform == xcb-close ]]; then
    platform=xcb
    quit_keys=(alt+F4)
fi
[[ $platform == wayland || $platform == xcb ]] \
    || die "usage: quitloop.sh wayland|xcb|xcb-close [COUNT [PROGRAM]]"
[[ $count =~ ^[1-9][0-9]{0,5}$ ]] || die "COUNT must be a number from 1"
[[ -x $program ]] || die "no program at $program (build it first)"
install_missing "${test_packages[@]}" xdotool gdb

runtime=
cleanup() {
    stop_displays
    if [[ -n "$runtime" ]]; then rm -rf -- "$runtime"; fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if [[ $platform == wayland ]]; then
    start_wayland
    # The keys go to the compositor's window under the pointer, and from it to the focused client.
    xdotool mousemove 640 512
else
    unset WAYLAND_DISPLAY
    start_x
fi
# The copies' runtime folder (their single-instance lock), apart from the player's.
runtime=$(mktemp -d "${TMPDIR:-/tmp}/pexilo-quit.XXXXXX")

left=0 failed=0 slowest=0 total=0
for ((i = 1; i <= count; ++i)); do
    XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=$platform "$program" 2>>"$runtime/stderr" &
    pid=$!
    # Shown: on X11 the window is looked for; a Wayland client's window is not visible from
    # outside. Either way the keys wait until the copy has gone idle (its CPU time unchanged
    # for 0.3 s): on a loaded machine a start takes seconds, and keys typed before the window
    # has the focus are lost, leaving a copy idle in its event loop that was never told to quit.
    if [[ $platform == xcb ]]; then
        xdotool search --sync --onlyvisible --pid "$pid" >/dev/null
    fi
    wait_idle "$pid"
    start=$(date +%s%N)
    xdotool key "${quit_keys[@]}"
    ended=
    for ((tries = 0; tries < 300; ++tries)); do
        if ! kill -0 "$pid" 2>/dev/null; then ended=1; break; fi
        sleep 0.01
    done
    took=$((($(date +%s%N) - start) / 1000000))
    if [[ -z $ended ]]; then
        ((++left))
        # Where it is: every thread's stack, kept beside the copies' standard error.
        gdb -p "$pid" -batch -ex 'thread apply all bt' >"$runtime/copy$i.stacks" 2>&1 || true
        cp -- "$runtime/copy$i.stacks" "${TMPDIR:-/tmp}/pexilo-quit-copy$i.stacks"
        say "copy $i still running 3 s after the quit: stopped (its stacks:" \
            "${TMPDIR:-/tmp}/pexilo-quit-copy$i.stacks)"
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        continue
    fi
    status=0
    wait "$pid" || status=$?
    ((status == 0)) || { ((++failed)); say "copy $i ended with status $status"; }
    ((took > slowest)) && slowest=$took
    total=$((total + took))
done
ended=$((count - left))
say "$platform: $count quits, $left copies left running, $failed ended with another status" \
    "than 0, slowest end $slowest ms, mean $((ended > 0 ? total / ended : 0)) ms after the keys"
if [[ -s "$runtime/stderr" ]]; then
    say "their standard error (first lines):"
    head -5 "$runtime/stderr"
fi
((left == 0 && failed == 0))
