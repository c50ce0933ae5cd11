#!/bin/bash
# SPDX-License-Identifier: MIT
# A game played with the screen reader Orca on X11, checked from Orca's own debug log: each of
# 20 steps (moves by key, a refused key, undo, redo, nothing to redo, hints, the win) must be
# spoken with its tile and where the empty cell is, in the language given. Orca runs in a
# private D-Bus session with its own accessibility bus and a home of its own; all of it ends
# with the test. Where Orca or the bus cannot start, the test says why and is skipped.
#
# Usage: tst_orca.sh PROGRAM LANGUAGE     LANGUAGE: C, en_US or zh_TW
# Needs DISPLAY (an X server with a window manager). PEXILO_ORCA_BUDGET: the seconds each step
# may take to be spoken (default 30: a loaded machine is slow, and the test never judges speed).
# PEXILO_ORCA_TRANSCRIPT: a file to copy the spoken lines to, with each step's delay.
set -u

skip() {
    echo "skipped: $*"
    exit 0
}
fail() {
    echo "FAIL: $*" >&2
    if [[ -n "${PEXILO_ORCA_TRANSCRIPT:-}" && -n "${log:-}" ]]; then cp -- "$log" "$PEXILO_ORCA_TRANSCRIPT"; fi
    exit 1
}

if [[ "${1:-}" != --inside ]]; then
    [[ $# -eq 2 ]] || fail "usage: tst_orca.sh PROGRAM LANGUAGE"
    [[ -n "${DISPLAY:-}" ]] || skip "no X display"
    for command in orca dbus-run-session dbus-send xdotool; do
        command -v "$command" >/dev/null || skip "$command is not installed (scripts/setup.sh installs it)"
    done
    launcher=/usr/libexec/at-spi-bus-launcher
    [[ -x "$launcher" ]] || skip "at-spi2-core's bus launcher is not installed"
    folder=$(mktemp -d "${TMPDIR:-/tmp}/pexilo-orca.XXXXXX") || fail "no temporary folder"
    trap 'rm -rf -- "$folder"' EXIT
    # The session bus ends with dbus-run-session; whatever the inner script started, it ends.
    dbus-run-session -- "$0" --inside "$1" "$2" "$folder" "$launcher"
    exit $?
fi

program=$2 language=$3 folder=$4 launcher=$5
budget=${PEXILO_ORCA_BUDGET:-30}
log=$folder/orca.log
pids=()
finish() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
}
trap finish EXIT

export HOME=$folder/home XDG_CONFIG_HOME=$folder/home/.config XDG_DATA_HOME=$folder/home/.local/share
export XDG_CACHE_HOME=$folder/home/.cache XDG_RUNTIME_DIR=$folder/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# The accessibility bus, on this session bus only.
"$launcher" --launch-immediately >"$folder/bus.log" 2>&1 &
pids+=($!)
tries=0
until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1; do
    ((++tries < budget * 10)) || skip "the accessibility bus did not start: $(tail -n 3 "$folder/bus.log")"
    sleep 0.1
done

# When its speech server cannot start Orca still logs each line it would say: the log, not a
# sound, is what is checked. Orca writes its log through Python's default block buffer, which
# would hold a step's lines back until kilobytes more follow; it is started with the log opened
# line by line instead.
orca=$(command -v orca)
/usr/bin/python3 - "$orca" "$log" >"$folder/orca.out" 2>&1 <<'PYTHON' &
import builtins, runpy, sys
orca, log = sys.argv[1], sys.argv[2]
plain_open = builtins.open
def line_by_line(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        return plain_open(file, mode, 1)
    return plain_open(file, mode, *args, **kwargs)
builtins.open = line_by_line
sys.argv = [orca, "--replace", "--debug-file=" + log]
runpy.run_path(orca, run_name="__main__")
PYTHON
orca_pid=$!
pids+=($orca_pid)
tries=0
until grep -q 'SPEECH OUTPUT' "$log" 2>/dev/null; do
    kill -0 "$orca_pid" 2>/dev/null || skip "Orca did not start: $(tail -n 3 "$folder/orca.out")"
    ((++tries < budget * 10)) || skip "Orca said nothing within ${budget} s of its start"
    sleep 0.1
done

case $language in
C)
    locale=(LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=)
    moved='移动了 %s，空格在第 %s 行第 %s 列' where='空格在第 %s 行第 %s 列'
    cannot='无法移动' noredo='没有可重做的步' win='恭喜您，您过关了'
    ;;
en_US)
    locale=(LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE=)
    moved='Moved %s. The empty cell is in row %s, column %s' where='The empty cell is in row %s, column %s'
    cannot='Cannot move' noredo='Nothing to redo' win='Congratulations'
    ;;
zh_TW)
    locale=(LANG=zh_TW.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE=)
    moved='移動了 %s，空格在第 %s 列第 %s 行' where='空格在第 %s 列第 %s 行'
    cannot='無法移動' noredo='沒有可重做的步驟' win='恭喜您，您過關了'
    ;;
*) fail "no such language: $language" ;;
esac

spoken() { grep -o "SPEECH OUTPUT: .*" "$log" 2>/dev/null; }
# hear TEXT: waits until Orca has said TEXT since the last step; prints the delay.
heard_from=0
hear() {
    local text=$1 started=$SECONDS tries=0
    while true; do
        if spoken | tail -n +"$((heard_from + 1))" | grep -qF -- "$text"; then
            heard_from=$(spoken | wc -l)
            return 0
        fi
        ((++tries < budget * 20)) || return 1
        sleep 0.05
    done
}

env "${locale[@]}" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    "$program" --board 1,2,3,4,0,6,7,5,8 >"$folder/program.out" 2>&1 &
program_pid=$!
pids=("$program_pid" "${pids[@]}")
# shellcheck disable=SC2059
hear "$(printf "$where" 2 2)" || fail "the board was not spoken at start; Orca said:
$(spoken | tail -n 20)"
window=$(xdotool search --sync --onlyvisible --pid "$program_pid" | head -n 1)
[[ -n "$window" ]] || fail "no game window"

# The steps from 1 2 3/4 . 6/7 5 8: key, what Orca must say (moved TILE ROW COLUMN, or a text).
steps=(
    "Right|moved 4 2 1" "Up|moved 7 3 1" "Up|$cannot" "ctrl+z|moved 7 2 1" "ctrl+z|moved 4 2 2"
    "ctrl+y|moved 4 2 1" "ctrl+y|moved 7 3 1" "ctrl+y|$noredo" "Left|moved 5 3 2"
    "Down|moved 4 2 2" "Left|moved 6 2 3" "Right|moved 6 2 2" "ctrl+z|moved 6 2 3"
    "ctrl+z|moved 6 2 2" "ctrl+z|moved 4 3 2" "ctrl+z|moved 5 3 1" "ctrl+z|moved 7 2 1"
    "ctrl+z|moved 4 2 2" "h|moved 5 3 2" "h|moved 8 3 3"
)
transcript=()
number=0
for step in "${steps[@]}"; do
    key=${step%%|*} said=${step#*|}
    if [[ "$said" == moved\ * ]]; then
        read -r _ tile row column <<<"$said"
        # shellcheck disable=SC2059
        said=$(printf "$moved" "$tile" "$row" "$column")
    fi
    ((++number))
    before=$(date +%s%N)
    xdotool key --window "$window" --clearmodifiers "$key" 2>/dev/null \
        || xdotool key --clearmodifiers "$key"
    hear "$said" || fail "step $number ($key): Orca did not say \"$said\"; it said:
$(spoken | tail -n +"$((heard_from + 1))")"
    delay=$((($(date +%s%N) - before) / 1000000))
    transcript+=("$(printf '%2d %-7s %5d ms  %s' "$number" "$key" "$delay" "$said")")
done
hear "$win" || fail "the win was not spoken; Orca said:
$(spoken | tail -n +"$((heard_from + 1))")"

printf '%s\n' "${transcript[@]}"
if [[ -n "${PEXILO_ORCA_TRANSCRIPT:-}" ]]; then
    { printf '%s\n' "${transcript[@]}"; echo "--- Orca's log:"; spoken; } >"$PEXILO_ORCA_TRANSCRIPT"
fi
echo "Orca spoke all ${#steps[@]} steps and the win ($language)"
