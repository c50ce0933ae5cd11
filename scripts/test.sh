#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds Pexilo with its tests and runs the whole suite headless, then
# the tests that depend on the platform once more on X11 (Xvfb with the openbox window manager),
# then builds it once more under the sanitizers and runs the headless suite again.
set -euo pipefail
root=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
source "$root/scripts/setup.sh"

# The X server and the window manager this script starts, stopped however it ends.
x_folder= xvfb_pid= openbox_pid=
stop_x() {
    local pid
    for pid in $openbox_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    openbox_pid= xvfb_pid=
    if [[ -n "$x_folder" ]]; then rm -rf -- "$x_folder"; fi
    x_folder=
}
trap stop_x EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Starts Xvfb on a free display (it picks the number itself) with a cookie of its own, and
# openbox on it; exports DISPLAY and XAUTHORITY.
start_x() {
    x_folder=$(mktemp -d "${TMPDIR:-/tmp}/pexilo-x.XXXXXX")
    export XAUTHORITY="$x_folder/Xauthority"
    local cookie
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    # The server reads every cookie in the file whatever display it names; the client looks for
    # its own display's, added once the number is known.
    : >"$XAUTHORITY"
    xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -auth "$XAUTHORITY" \
        3>"$x_folder/display" >"$x_folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local tries=0
    until [[ -s "$x_folder/display" ]]; do
        kill -0 "$xvfb_pid" 2>/dev/null || { cat "$x_folder/xvfb.log" >&2; die "Xvfb did not start"; }
        ((++tries < 300)) || die "Xvfb gave no display number"
        sleep 0.1
    done
    export DISPLAY=":$(tr -d '\n' <"$x_folder/display")"
    xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
    openbox --sm-disable >"$x_folder/openbox.log" 2>&1 &
    openbox_pid=$!
    # openbox has started once it owns the window manager's selection of screen 0.
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$openbox_pid" 2>/dev/null || { cat "$x_folder/openbox.log" >&2; die "openbox did not start"; }
        ((++tries < 300)) || die "openbox did not take the display"
        sleep 0.1
    done
    say "X11 display $DISPLAY with openbox"
}

install_missing "${game_packages[@]}" "${test_packages[@]}"
configure_and_build "$root/build/test" Debug
say "running the tests on Qt's offscreen platform"
cd "$root/build/test"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" -LE xcb \
    || die "tests failed"

# The tests whose outcome depends on the platform, on the one players have: X11, with a window
# manager. One display, one focus: one test at a time.
start_x
say "running the platform-dependent tests on X11"
QT_QPA_PLATFORM=xcb ctest --output-on-failure -L xcb || die "tests failed on X11"
stop_x

# The same suite once more, built with AddressSanitizer (LeakSanitizer included) and
# UndefinedBehaviorSanitizer: any memory error, leak or undefined behaviour fails it. Leaks
# inside system libraries are suppressed in tests/lsan.supp, each with its reason.
configure_and_build "$root/build/sanitize" Debug -DPEXILO_SANITIZE=ON
say "running the tests again under the sanitizers"
cd "$root/build/sanitize"
ASAN_OPTIONS=detect_leaks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" -LE xcb \
    || die "tests failed under the sanitizers"
