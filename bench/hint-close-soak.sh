#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Quitting while the hint's exact search runs on in the background, many times, with the real
# program: start it on a position that needs 80 moves, press H, wait for the hint's move (the
# fallback's: the exact search then goes on for seconds), close the window with Alt+F4, and
# watch the process end. Counts the sanitizer reports (meant for the sanitizer build: a search
# thread still reading what the program's static destructors freed shows here), the closes that
# took more than a second, and the exit statuses that were not 0.
#
#   bench/hint-close-soak.sh build/test/pexilo build/test/tables [CLOSES]
#
# Runs its own Xvfb and openbox on a free display (scripts/displays.sh; Alt+F4 is the window
# manager's), with settings, cache and runtime folders of its own. Installs what it needs (Xvfb, openbox, xdotool)
# through scripts/setup.sh.
set -uo pipefail

if [[ $# -lt 2 || $# -gt 3 ]]; then
    echo "usage: $0 PROGRAM TABLE_FOLDER [CLOSES]" >&2
    exit 2
fi
program=$(realpath -- "$1")
tables=$(realpath -- "$2")
closes=${3:-50}
[[ -x "$program" && -d "$tables" && "$closes" =~ ^[1-9][0-9]{0,3}$ ]] || {
    echo "$0: need an executable, a table folder and a count of 1 to 9999" >&2
    exit 2
}
root=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/scripts/setup.sh"
source "$root/scripts/displays.sh"
source "$root/bench/soak.sh"
# setup.sh turns on errexit, which this script's waits and counts do not expect.
set +e
soak_begin
# The tests' suppressions, and one for the X11 platform alone (the tests run offscreen): the
# accessibility bridge's D-Bus connection keeps a buffer that libdbus frees in no exit path,
# every frame of it inside libdbus.
soak_folders "$work" libdbus-1.so
# Xvfb with openbox, whose system configuration closes the active window on Alt+F4.
start_x >/dev/null
export PEXILO_TABLE_FOLDER=$tables QT_QPA_PLATFORM=xcb

reports=0 slow=0 failed=0 unmoved=0 bound=0 worst=0
for i in $(seq "$closes"); do
    err=$work/stderr.$i
    if ! soak_launch "$program" "$err"; then
        echo "close $i: no window"; kill "$soak_pid" 2>/dev/null; wait "$soak_pid"; ((failed++))
        continue
    fi
    pid=$soak_pid
    soak_hint || ((unmoved++))
    sleep 0.3
    start=$(date +%s%N)
    xdotool key alt+F4
    for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.01; done
    ms=$((($(date +%s%N) - start) / 1000000))
    if kill -0 "$pid" 2>/dev/null; then
        echo "close $i: still running 2 s after Alt+F4"; kill -9 "$pid"
    fi
    wait "$pid"
    status=$?
    ((ms > worst)) && worst=$ms
    ((ms > 1000)) && ((slow++))
    ((status != 0)) && { ((failed++)); echo "close $i: exit status $status"; }
    soak_sanitizer_report "$err" "close $i" && ((reports++))
    if grep -q "did not stop in time" "$err"; then
        ((bound++))
        echo "close $i: left through the bound, without joining its search thread"
    fi
done
echo "closes $closes | sanitizer reports $reports | over 1 s $slow (worst ${worst} ms)" \
     "| exit status not 0: $failed | no hint move seen: $unmoved" \
     "| left through the bound: $bound"
[[ $reports -eq 0 && $slow -eq 0 && $failed -eq 0 && $unmoved -eq 0 ]]
