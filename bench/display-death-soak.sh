#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The display dying while the hint's exact search runs on in the background, many times, with
# the real program: start it on a position that needs 80 moves, press H, wait for the hint's
# move (the fallback's: the exact search then goes on for seconds), wait SECONDS more, then kill
# the X server (with --wayland: the program on Wayland, and the compositor killed). Qt ends the
# process with exit(1) from inside its event loop; the exit handlers then run while the search
# thread may still be at work. Counts the sanitizer reports (meant for the sanitizer build: a
# search thread reading what an exit handler freed shows here), the copies still running 3 s
# after the kill, and the exit statuses other than 1.
#
#   bench/display-death-soak.sh [--wayland] PROGRAM TABLE_FOLDER [COUNT [SECONDS]]
#
# COUNT defaults to 20, SECONDS to 4. Each round has an Xvfb and openbox of its own, or weston on
# an Xvfb of its own (scripts/displays.sh), and settings, cache and runtime folders of its own.
# A Wayland client's window cannot be seen from outside: there the hint's move is not checked,
# and the keys go to the compositor's window under the pointer once the program has gone idle.
set -uo pipefail

platform=xcb
if [[ "${1:-}" == --wayland ]]; then
    platform=wayland
    shift
fi
if [[ $# -lt 2 || $# -gt 4 ]]; then
    echo "usage: $0 [--wayland] PROGRAM TABLE_FOLDER [COUNT [SECONDS]]" >&2
    exit 2
fi
program=$(realpath -- "$1")
tables=$(realpath -- "$2")
count=${3:-20}
seconds=${4:-4}
[[ -x "$program" && -d "$tables" && "$count" =~ ^[1-9][0-9]{0,3}$ && "$seconds" =~ ^[0-9]+$ ]] || {
    echo "$0: need an executable, a table folder, a count of 1 to 9999 and whole seconds" >&2
    exit 2
}
root=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
# shellcheck source=../scripts/setup.sh
source "$root/scripts/setup.sh"
set +e # the waits below expect failures
source "$root/scripts/displays.sh"
source "$root/bench/soak.sh"
soak_begin
export PEXILO_TABLE_FOLDER=$tables QT_QPA_PLATFORM=$platform
unset WAYLAND_DISPLAY
# The tests' suppressions, the X11 platform's (see hint-close-soak.sh), and fontconfig's: an
# exit() from inside the event loop never tears down Qt's font database, whose fontconfig
# pattern is then still allocated, every frame of it inside libfontconfig.
soak_folders "$work" libdbus-1.so libfontconfig.so

# Threads of process $1.
threads_of() {
    ls "/proc/$1/task" 2>/dev/null | wc -l
}

# One round's start on X11: the program on a display of its own, H pressed until the hint's move
# shows in the caption (at most three times). Sets pid and idle (its threads before H); returns
# 1 when no window came.
start_on_xcb() {
    start_x >/dev/null
    soak_launch "$program" "$err"
    local launched=$?
    pid=$soak_pid
    ((launched == 0)) || return 1
    idle=$(threads_of "$pid")
    soak_hint || ((unmoved++))
    display_pid=$xvfb_pid
}

# The same on Wayland, where the window cannot be seen from outside: H is typed once the program
# has gone idle (its keys go to weston's window under the pointer, and from it to the focused
# client), and the hint's move is not checked.
start_on_wayland() {
    start_wayland >/dev/null
    xdotool mousemove 640 512
    "$program" --board "$soak_board" 2>"$err" &
    pid=$!
    wait_idle "$pid"
    kill -0 "$pid" 2>/dev/null || return 1
    idle=$(threads_of "$pid")
    xdotool key h
    display_pid=$weston_pid
}

reports=0 left=0 other=0 unmoved=0 searching=0
for i in $(seq "$count"); do
    err=$work/stderr.$i
    if ! "start_on_$platform"; then
        echo "round $i: no window"; kill "$pid" 2>/dev/null; wait "$pid"; ((other++))
        stop_displays; continue
    fi
    sleep "$seconds"
    # Its search thread still at work (more threads than before H): counted, so that a round
    # where the search had already ended is seen.
    (($(threads_of "$pid") > idle)) && ((searching++))
    kill -KILL "$display_pid"
    for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
    if kill -0 "$pid" 2>/dev/null; then
        echo "round $i: still running 3 s after the display died"; kill -9 "$pid"; ((left++))
    fi
    wait "$pid"
    status=$?
    ((status != 1)) && { ((other++)); echo "round $i: exit status $status"; }
    soak_sanitizer_report "$err" "round $i" && ((reports++))
    stop_displays
done
echo "$platform: rounds $count | sanitizer reports $reports | still running after 3 s: $left" \
     "| exit status not 1: $other | no hint move seen: $([[ $platform == wayland ]] && echo "not looked for" || echo "$unmoved")" \
     "| search threads seen at the kill: $searching"
[[ $reports -eq 0 && $left -eq 0 && $other -eq 0 && $unmoved -eq 0 ]]
