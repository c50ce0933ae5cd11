# SPDX-License-Identifier: MIT
# What the soak scripts share: folders of their own for the program, the sanitizers' options,
# and the round itself up to the point where the hint's exact search runs on in the background
# (the program started on a position that needs 80 moves, H pressed, the hint's move seen) on
# an X server.
# Sourced after setup.sh and displays.sh, with errexit off (the waits expect failures).

# The position the rounds start from: 80 moves (bench/positions/hard80_goal_blank_last.txt).
soak_board=0,12,9,13,15,11,10,14,3,7,2,5,4,8,6,1

# soak_begin: installs what the rounds need, and makes the run's scratch folder $work, which
# goes, with the displays, however the script ends.
soak_begin() {
    install_missing "${test_packages[@]}" xdotool || exit 1
    work=$(mktemp -d)
    trap 'stop_displays; rm -rf -- "$work"' EXIT
}

# soak_folders WORK: settings, cache and runtime folders of the program's own below WORK, and
# the sanitizers' options with the tests' suppressions plus one leak rule for each further
# argument (a library whose frames alone hold the block, as libdbus-1.so).
soak_folders() {
    local work=$1 rule
    shift
    mkdir -p "$work/config" "$work/cache" "$work/runtime"
    chmod 700 "$work/runtime"
    export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache XDG_RUNTIME_DIR=$work/runtime
    {
        cat "$root/tests/lsan.supp"
        for rule in "$@"; do echo "leak:$rule"; done
    } >"$work/lsan.supp"
    sanitizer_options "$work/lsan.supp"
}

# soak_launch PROGRAM STDERR: starts PROGRAM on soak_board with its standard error to STDERR
# and waits up to 60 s for its window on the X server. Sets soak_pid and soak_window; fails when
# no window came (soak_window empty) or a box came instead, and says so then.
soak_launch() {
    "$1" --board "$soak_board" 2>"$2" &
    soak_pid=$!
    soak_window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$soak_pid" 2>/dev/null \
        | head -n 1)
    [[ -n "$soak_window" ]] || return 1
    # The single-instance lock is the user's whatever the environment, so another copy of the
    # game run by the same user (a test, another soak) makes this one show its box and quit.
    if xprop -id "$soak_window" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _DIALOG; then
        echo "a box instead of the game's window: is another copy of the game running for $(id -un)?"
        return 1
    fi
}

# soak_hint: presses H in soak_window and waits for the hint's move; fails when it never shows.
soak_hint() {
    local before
    before=$(xdotool getwindowname "$soak_window")
    # The hint's move shows in the caption (the move count); then the search runs on. A key sent
    # before the window has the focus is lost: pressed again then, at most three times.
    for _ in 1 2 3; do
        xdotool windowactivate --sync "$soak_window" >/dev/null 2>&1
        xdotool key --clearmodifiers h
        for _ in $(seq 100); do
            [[ "$(xdotool getwindowname "$soak_window" 2>/dev/null)" != "$before" ]] && return 0
            sleep 0.05
        done
    done
    return 1
}

# soak_sanitizer_report STDERR LABEL: says and succeeds when STDERR holds a sanitizer's report.
soak_sanitizer_report() {
    grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: ' "$1" || return 1
    echo "$2: sanitizer report:"
    grep -E 'ERROR|SUMMARY' "$1" | head -n 3
}
