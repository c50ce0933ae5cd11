#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds Pexilo with its tests and runs the whole suite headless, then
# the tests that depend on the platform once more on X11 (Xvfb with the openbox window manager)
# and once more on Wayland (weston on Xvfb), then builds it once more under the sanitizers and
# runs the headless suite again.
set -euo pipefail
root=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
source "$root/scripts/setup.sh"

# The displays this script starts (scripts/displays.sh), stopped however it ends.
source "$root/scripts/displays.sh"
trap stop_displays EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

install_missing "${game_packages[@]}" "${test_packages[@]}"
configure_and_build "$root/build/test" Debug
say "running the tests on Qt's offscreen platform"
cd "$root/build/test"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" -LE xcb \
    || die "tests failed"

# The tests whose outcome depends on the platform, on the ones players have: X11, with a window
# manager, then Wayland natively (weston). One display, one focus: one test at a time. A
# compositor of the caller's own session is never used.
unset WAYLAND_DISPLAY WAYLAND_SOCKET
start_x
say "running the platform-dependent tests on X11"
QT_QPA_PLATFORM=xcb ctest --output-on-failure -L xcb -LE wayland || die "tests failed on X11"
stop_displays
start_wayland
say "running the platform-dependent tests on Wayland"
# Qt 6.4's Wayland plugin can hang in its own teardown after a suite has finished (the hang the
# game avoids by ending without it; a test program ends through QApplication's destructor): a
# suite still running after 120 s is stopped and run once more.
QT_QPA_PLATFORM=wayland ctest --output-on-failure -L wayland --timeout 120 --repeat until-pass:2 \
    || die "tests failed on Wayland"
stop_displays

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
