#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds Pexilo with its tests and runs the whole suite headless, then
# builds it once more under the sanitizers and runs it again.
set -euo pipefail
root=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
source "$root/scripts/setup.sh"

install_missing "${game_packages[@]}" "${test_packages[@]}"
configure_and_build "$root/build/test" Debug
say "running the tests on Qt's offscreen platform"
cd "$root/build/test"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" \
    || die "tests failed"

# The same suite once more, built with AddressSanitizer (LeakSanitizer included) and
# UndefinedBehaviorSanitizer: any memory error, leak or undefined behaviour fails it. Leaks
# inside system libraries are suppressed in tests/lsan.supp, each with its reason.
configure_and_build "$root/build/sanitize" Debug -DPEXILO_SANITIZE=ON
say "running the tests again under the sanitizers"
cd "$root/build/sanitize"
ASAN_OPTIONS=detect_leaks=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" \
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" \
    || die "tests failed under the sanitizers"
