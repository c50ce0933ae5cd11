#!/bin/bash
# SPDX-License-Identifier: MIT
# tst_orca.sh stopped at each of its stages, as ctest or a Ctrl+C stops it: by TERM, by INT to
# its whole process group (what a terminal sends), by HUP. Each time it must end within its own
# budget with the signal's status, leave no process behind (the game, Orca, the speech server,
# the buses: anything that carries the run's temporary folder in its environment) and remove its
# temporary folder. Last, a whole game that ends by itself must leave nothing either.
#   tst_orca_stop.sh TST_ORCA PROGRAM     (on X11, as tst_orca.sh; PEXILO_ORCA_BUDGET is passed on)
set -u
script=$1 program=$2
budget=${PEXILO_ORCA_BUDGET:-30}
work=$(mktemp -d "${TMPDIR:-/tmp}/pexilo-orcastop.XXXXXX") || exit 1
victim=
cleanup() {
    if [[ -n "$victim" ]]; then kill -KILL -- "-$victim" 2>/dev/null; wait "$victim" 2>/dev/null; fi
    rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "skipped: $*"; exit 0; }

[[ -n "${DISPLAY:-}" ]] || skip "no X display"

# Processes of the run under test: each has its TMPDIR in its environment.
left_behind() {
    local entry pid
    while read -r entry; do
        pid=${entry#/proc/} pid=${pid%/environ}
        echo "$pid $(tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline")"
    done < <(grep -lzxF -- "TMPDIR=$work/tmp" /proc/[0-9]*/environ 2>/dev/null)
}

# The stages, each a test of the run's temporary folder ($1) that holds once the stage is reached.
at_folder() { true; }
at_session_bus() { [[ -s $1/bus.address ]]; }
at_orca_starting() { [[ -e $1/orca.out ]]; }
at_orca_speaking() { grep -q 'SPEECH OUTPUT' "$1/orca.log" 2>/dev/null; }
at_game() { [[ -e $1/program.out ]]; }
at_game_played() { grep -q 'SPEECH OUTPUT.*空格在第 3 行第 1 列' "$1/orca.log" 2>/dev/null; }

# run STAGE SIGNAL HOW: starts tst_orca.sh in a process group of its own, sends SIGNAL when STAGE
# is reached (HOW: "script" to the script alone, "group" to its whole group), checks the ending.
run() {
    local stage=$1 signal=$2 how=$3 status expected deadline=$((SECONDS + 4 * budget)) folder left
    rm -rf -- "$work/tmp" && mkdir "$work/tmp"
    # A shell started in the background ignores INT; the script under test must not.
    set -m
    TMPDIR=$work/tmp env --default-signal=INT,TERM,HUP "$script" "$program" C >"$work/out" 2>&1 &
    victim=$!
    set +m
    until folder=$(compgen -G "$work/tmp/pexilo-orca.*") && "at_$stage" "$folder"; do
        if ! kill -0 "$victim" 2>/dev/null; then
            wait "$victim"
            victim=
            if grep -q '^skipped: ' "$work/out"; then skip "$(cat "$work/out")"; fi
            fail "$stage: tst_orca.sh ended before the stage was reached: $(tail -n 5 "$work/out")"
        fi
        ((SECONDS < deadline)) || fail "$stage: not reached within $budget s"
        sleep 0.05
    done
    case $how in
    script) kill "-$signal" "$victim" ;;
    group) kill "-$signal" -- "-$victim" ;;
    esac
    case $signal in TERM) expected=143 ;; INT) expected=130 ;; HUP) expected=129 ;; esac
    # Its own waits to end each process are bounded (about 5 s each): a whole budget is plenty.
    deadline=$((SECONDS + 2 * budget))
    while kill -0 "$victim" 2>/dev/null; do
        ((SECONDS < deadline)) || fail "$stage, $signal: tst_orca.sh did not end within $budget s"
        sleep 0.1
    done
    wait "$victim"
    status=$?
    victim=
    ((status == expected)) || fail "$stage, $signal: ended with $status, not $expected: $(tail -n 5 "$work/out")"
    left=$(left_behind)
    [[ -z "$left" ]] || fail "$stage, $signal: left running:
$left"
    [[ -z "$(ls -A "$work/tmp")" ]] || fail "$stage, $signal: left $(ls -A "$work/tmp")"
    echo "stopped by $signal ($how) at $stage: nothing left"
}

run folder TERM script
run session_bus INT group
run orca_starting HUP script
run orca_speaking TERM script
run game INT group
run game_played TERM script
run game_played INT group

# A whole game, ended by itself.
rm -rf -- "$work/tmp" && mkdir "$work/tmp"
TMPDIR=$work/tmp "$script" "$program" C >"$work/out" 2>&1 || fail "the game failed: $(tail -n 20 "$work/out")"
if grep -q '^skipped: ' "$work/out"; then skip "$(cat "$work/out")"; fi
left=$(left_behind)
[[ -z "$left" ]] || fail "after a whole game, left running:
$left"
[[ -z "$(ls -A "$work/tmp")" ]] || fail "after a whole game, left $(ls -A "$work/tmp")"
echo "a whole game: nothing left"
