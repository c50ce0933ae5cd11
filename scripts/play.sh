#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, builds Pexilo in Release and starts it.
set -euo pipefail
root=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
source "$root/scripts/setup.sh"

install_missing
configure_and_build "$root/build/release" Release
say "starting pexilo"
# The hint's tables as this build made them (an installed game finds its own).
export PEXILO_TABLE_FOLDER="$root/build/release/tables"
exec "$root/build/release/pexilo" "$@"
