#!/usr/bin/env bash
# Sets up what is missing, builds Pexilo with its tests and runs the whole suite headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/setup.sh"

install_missing
configure_and_build "$root/build/test" Debug
say "running the tests on Qt's offscreen platform"
cd "$root/build/test"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" \
    || die "tests failed"
