#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what the game needs, builds the game alone in Release (no tests, no benchmarks, in a
# folder of its own) and starts it.
set -euo pipefail
root=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
source "$root/scripts/setup.sh"

install_missing "${game_packages[@]}"
[[ -x "$root/build/play/pexilo" ]] \
    || say "a first build of the game: about 7 min on two cores; later ones rebuild what changed"
configure_and_build "$root/build/play" Release -DBUILD_TESTING=OFF
say "starting pexilo"
# The hint's tables as this build made them (an installed game finds its own).
export PEXILO_TABLE_FOLDER="$root/build/play/tables"
# Its catalogues too, for a player whose language has one (English, Traditional Chinese).
export PEXILO_CATALOGUE_FOLDER="$root/build/play/catalogues"
exec "$root/build/play/pexilo" "$@"
