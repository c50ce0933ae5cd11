#!/bin/bash
# SPDX-License-Identifier: MIT
# A game played with the screen reader Orca on X11, checked from Orca's own debug log: each of
# 20 steps (moves by key and by dragging a tile with the mouse, a refused key, undo, redo,
# nothing to redo, hints, the win) must be spoken with its tile and where the empty cell is, in
# the language given. Orca runs on a D-Bus session bus of the test's own with its own
# accessibility bus and a home of its own. Whatever the test started ends with it, also when it
# is stopped by TERM, INT or HUP: the game, Orca, the speech server Orca starts, the buses, and
# the temporary folder. Where Orca or a bus cannot start, the test says why and is skipped.
#
# Usage: tst_orca.sh PROGRAM LANGUAGE     LANGUAGE: C, en_US or zh_TW
# Needs DISPLAY (an X server with a window manager), xdotool and Python's AT-SPI bindings (the
# board's cells are found on the screen as a screen reader finds them).
# PEXILO_ORCA_BUDGET: the seconds each wait may take (a bus or Orca to start, a step to be
# spoken; default 30: a loaded machine is slow, and the test never judges speed).
# PEXILO_ORCA_TRANSCRIPT: a file to write the steps to, each with the time from its key or
# release of the mouse button to Orca's line, then every line Orca said.
set -u

budget=${PEXILO_ORCA_BUDGET:-30}
folder='' log='' pids=() repeat_was=''

skip() {
    echo "skipped: $*"
    exit 0
}
fail() {
    echo "FAIL: $*" >&2
    if [[ -n "${PEXILO_ORCA_TRANSCRIPT:-}" && -n "$log" && -f "$log" ]]; then
        cp -- "$log" "$PEXILO_ORCA_TRANSCRIPT"
    fi
    exit 1
}

# Ends a process: TERM, then KILL if it is still there after a few seconds. Children are reaped.
end_process() {
    local pid=$1 tries=0
    kill "$pid" 2>/dev/null || return 0
    while kill -0 "$pid" 2>/dev/null && ((++tries < 50)); do
        # A child of ours stays a zombie until it is waited for.
        [[ "$(ps -o stat= -p "$pid" 2>/dev/null)" != Z* ]] || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

# Everything this run started carries the marker in its environment, whatever started it: the
# bus starts the services it activates with the bus's environment, and the speech server leaves
# its parent's session but keeps its environment.
marked() {
    local entry pid
    while read -r entry; do
        pid=${entry#/proc/} pid=${pid%/environ}
        [[ $pid == "$$" || $pid == "$BASHPID" ]] || echo "$pid"
    done < <(grep -lzxF -- "PEXILO_ORCA_RUN=$folder" /proc/[0-9]*/environ 2>/dev/null)
}

finish() {
    local status=$? pid i
    trap '' TERM INT HUP PIPE
    # The game first, so that it does not see its screen reader go; the buses last.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do end_process "${pids[i]}"; done
    if [[ -n "$folder" ]]; then
        for pid in $(marked); do end_process "$pid"; done
        rm -rf -- "$folder"
    fi
    if [[ -n "$repeat_was" ]]; then xset r "$repeat_was" 2>/dev/null; fi
    exit "$status"
}
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP
# Its output gone (a pipe closed by its reader), it still ends what it started.
trap 'exit 141' PIPE

[[ $# -eq 2 ]] || fail "usage: tst_orca.sh PROGRAM LANGUAGE"
program=$1 language=$2
case $language in
C)
    locale=(LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=)
    moved='移动了 %s，空格在第 %s 行第 %s 列' where='空格在第 %s 行第 %s 列'
    cannot='无法移动' noredo='没有可重做的步' win='恭喜您，您过关了' running='游戏已运行'
    ;;
en_US)
    locale=(LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE=)
    moved='Moved %s. The empty cell is in row %s, column %s' where='The empty cell is in row %s, column %s'
    cannot='Cannot move' noredo='Nothing to redo' win='Congratulations' running='already running'
    ;;
zh_TW)
    locale=(LANG=zh_TW.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE=)
    moved='移動了 %s，空格在第 %s 列第 %s 行' where='空格在第 %s 列第 %s 行'
    cannot='無法移動' noredo='沒有可重做的步驟' win='恭喜您，您過關了' running='已在執行'
    ;;
*) fail "no such language: $language" ;;
esac
[[ -n "${DISPLAY:-}" ]] || skip "no X display"
for command in orca dbus-daemon dbus-send xdotool xset; do
    command -v "$command" >/dev/null || skip "$command is not installed (scripts/setup.sh installs it)"
done
launcher=/usr/libexec/at-spi-bus-launcher
[[ -x "$launcher" ]] || skip "at-spi2-core's bus launcher is not installed"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "Python's AT-SPI bindings are not installed"

# xdotool taps a key as a press and a release sent by a client: on a busy machine the release
# can come late enough (the X server's 660 ms) for the server's auto-repeat to press the key
# again and again, at 25 a second, which no player's tap does. Off on this display while this
# runs, as it was after.
repeat_was=$(xset q 2>/dev/null | sed -n 's/^ *auto repeat: *\(on\|off\) .*/\1/p')
[[ -n "$repeat_was" ]] || fail "xset could not read the display's auto-repeat"
xset r off || fail "xset could not turn the display's auto-repeat off"

folder=$(mktemp -d "${TMPDIR:-/tmp}/pexilo-orca.XXXXXX") || fail "no temporary folder"
log=$folder/orca.log
export PEXILO_ORCA_RUN=$folder
export HOME=$folder/home XDG_CONFIG_HOME=$folder/home/.config XDG_DATA_HOME=$folder/home/.local/share
export XDG_CACHE_HOME=$folder/home/.cache XDG_RUNTIME_DIR=$folder/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# waits_for COMMAND...: runs COMMAND every 0.1 s until it succeeds, for at most the budget.
waits_for() {
    local deadline=$((SECONDS + budget))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# A session bus of our own.
dbus-daemon --session --nofork --nopidfile --address="unix:dir=$folder/run" --print-address=3 \
    3>"$folder/bus.address" >"$folder/dbus.log" 2>&1 &
pids+=($!)
waits_for test -s "$folder/bus.address" \
    || skip "the session bus did not start: $(tail -n 3 "$folder/dbus.log")"
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$folder/bus.address")
export DBUS_SESSION_BUS_ADDRESS
# The accessibility bus, on this session bus only.
"$launcher" --launch-immediately >"$folder/bus.log" 2>&1 &
pids+=($!)
accessibility_bus() {
    dbus-send --session --print-reply --reply-timeout=2000 --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null 2>&1
}
waits_for accessibility_bus \
    || skip "the accessibility bus did not start: $(tail -n 3 "$folder/bus.log")"

# When its speech server cannot start Orca still logs each line it would say: the log, not a
# sound, is what is checked. Orca writes its log through Python's default block buffer, which
# would hold a step's lines back until kilobytes more follow: it is started with the log opened
# line by line instead, each line headed by the time it was written (seconds since the epoch).
orca=$(command -v orca)
/usr/bin/python3 - "$orca" "$log" >"$folder/orca.out" 2>&1 <<'PYTHON' &
import builtins, runpy, sys, time
orca, log = sys.argv[1], sys.argv[2]
plain_open = builtins.open
class Stamped:
    def __init__(self, file):
        self._file, self._line_start = file, True
    def write(self, text):
        parts = []
        for part in text.splitlines(True):
            if self._line_start:
                parts.append("%.3f " % time.time())
            parts.append(part)
            self._line_start = part.endswith("\n")
        self._file.write("".join(parts))
        return len(text)
    def writelines(self, lines):
        for line in lines:
            self.write(line)
    def __getattr__(self, name):
        return getattr(self._file, name)
def line_by_line(file, mode="r", *args, **kwargs):
    if file == log and "w" in mode:
        return Stamped(plain_open(file, mode, 1))
    return plain_open(file, mode, *args, **kwargs)
builtins.open = line_by_line
sys.argv = [orca, "--replace", "--debug-file=" + log]
runpy.run_path(orca, run_name="__main__")
PYTHON
orca_pid=$!
pids+=("$orca_pid")
orca_speaks() {
    kill -0 "$orca_pid" 2>/dev/null || skip "Orca did not start: $(tail -n 3 "$folder/orca.out")"
    grep -q 'SPEECH OUTPUT' "$log" 2>/dev/null
}
waits_for orca_speaks || skip "Orca said nothing within ${budget} s of its start"

# Orca's lines so far: the time each was written, then what was said.
spoken() { sed -n 's/^\([0-9.]*\) .*SPEECH OUTPUT: \(.*\)/\1 \2/p' "$log" 2>/dev/null; }
# hear TEXT...: waits until Orca has said one of the TEXTs since the last step; sets heard to its
# line and said_at to the line's time, in milliseconds since the epoch.
heard_from=0 heard='' said_at=0
hear() {
    local deadline=$((SECONDS + budget)) text lines
    while true; do
        lines=$(spoken | tail -n +"$((heard_from + 1))")
        for text in "$@"; do
            heard=$(grep -n -F -m 1 -- "$text" <<<"$lines")
            if [[ -n "$heard" ]]; then
                # The next step looks from the line after this one: what Orca said after it in
                # the same moment (the win after the last move) is still to be heard.
                heard_from=$((heard_from + ${heard%%:*}))
                heard=${heard#*:}
                said_at=${heard%% *} said_at=${said_at/./}
                return 0
            fi
        done
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# One copy of the game runs per account: a copy started beside the test (another test run, a
# player) makes ours show its "already running" box. Ours is then closed and started again
# until that copy has ended, for at most four budgets.
start_deadline=$((SECONDS + 4 * budget))
while true; do
    env "${locale[@]}" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        "$program" --board 1,2,3,4,0,6,7,5,8 >"$folder/program.out" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
    # shellcheck disable=SC2059
    started=$(printf "$where" 2 2)
    hear "$started" "$running" || fail "the board was not spoken at start; Orca said:
$(spoken | tail -n 20)"
    [[ "$heard" == *"$running"* ]] || break
    end_process "$program_pid"
    # The other copy may be gone already by now (a short test of someone else's): named when
    # it is still there.
    others=$(pgrep -x -- "$(basename -- "$program" | cut -c1-15)" | tr '\n' ' ')
    ((SECONDS < start_deadline)) || skip "another copy of the game (processes now: ${others:-none})" \
        "kept ours out for $((4 * budget)) s: only one runs at a time"
    sleep 1
done
game_window() { window=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -n 1); [[ -n "$window" ]]; }
waits_for game_window || fail "no game window"

# The centres of the board's cells on the screen, as the screen reader has them: the board's
# table, cell by cell in reading order. Each must lie inside the game window.
cells=$(/usr/bin/python3 - "$program_pid" 2>&1 <<'PYTHON'
import sys, pyatspi
pid = int(sys.argv[1])
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.get_process_id() == pid:
        break
else:
    sys.exit("the game is not on the accessibility bus")
board = pyatspi.findDescendant(app, lambda a: a.getRole() == pyatspi.ROLE_TABLE)
if board is None:
    sys.exit("the game has no table")
table = board.queryTable()
for row in range(table.nRows):
    for column in range(table.nColumns):
        box = table.getAccessibleAt(row, column).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(box.x + box.width // 2, box.y + box.height // 2)
PYTHON
) || fail "the board's cells were not found: $cells"
eval "$(xdotool getwindowgeometry --shell "$window")"
while read -r x y; do
    ((x >= X && x < X + WIDTH && y >= Y && y < Y + HEIGHT)) \
        || fail "a cell's centre $x,$y lies outside the game window (${WIDTH}x${HEIGHT} at $X,$Y)"
done <<<"$cells"
mapfile -t centres <<<"$cells"
((${#centres[@]} == 9)) || fail "the board has ${#centres[@]} cells, not 9"

# The steps from 1 2 3/4 . 6/7 5 8: what is done (a key, or "drag ROW,COLUMN ROW,COLUMN": the
# tile pressed there, dragged to the empty cell and let go), and what Orca must say (moved TILE
# ROW COLUMN, or a text).
steps=(
    "drag 2,1 2,2|moved 4 2 1" "Up|moved 7 3 1" "Up|$cannot" "ctrl+z|moved 7 2 1" "ctrl+z|moved 4 2 2"
    "ctrl+y|moved 4 2 1" "ctrl+y|moved 7 3 1" "ctrl+y|$noredo" "Left|moved 5 3 2"
    "drag 2,2 3,2|moved 4 2 2" "drag 2,3 2,2|moved 6 2 3" "Right|moved 6 2 2" "ctrl+z|moved 6 2 3"
    "ctrl+z|moved 6 2 2" "ctrl+z|moved 4 3 2" "ctrl+z|moved 5 3 1" "ctrl+z|moved 7 2 1"
    "ctrl+z|moved 4 2 2" "h|moved 5 3 2" "h|moved 8 3 3"
)
# centre ROW,COLUMN: the cell's centre on the screen, as "X Y".
centre() { local row=${1%,*} column=${1#*,}; echo "${centres[(row - 1) * 3 + column - 1]}"; }

transcript=()
number=0
for step in "${steps[@]}"; do
    action=${step%%|*} said=${step#*|}
    if [[ "$said" == moved\ * ]]; then
        read -r _ tile row column <<<"$said"
        # shellcheck disable=SC2059
        said=$(printf "$moved" "$tile" "$row" "$column")
    fi
    ((++number))
    if [[ "$action" == drag\ * ]]; then
        read -r _ from to <<<"$action"
        read -r x1 y1 <<<"$(centre "$from")"
        read -r x2 y2 <<<"$(centre "$to")"
        # Pressed on the tile, moved there in a few steps as a hand does; the release drops it.
        # (xdotool's --sync waits for a motion that never comes when the pointer is there already.)
        if [[ "$(xdotool getmouselocation --shell | head -n 2 | cut -d= -f2 | tr '\n' ' ')" != "$x1 $y1 " ]]; then
            xdotool mousemove --sync "$x1" "$y1" || fail "step $number: xdotool could not move the pointer"
        fi
        xdotool mousedown 1 \
            mousemove --sync $(((x1 * 2 + x2) / 3)) $(((y1 * 2 + y2) / 3)) \
            mousemove --sync $(((x1 + x2 * 2) / 3)) $(((y1 + y2 * 2) / 3)) \
            mousemove --sync "$x2" "$y2" || fail "step $number: xdotool could not drag"
        before=$(date +%s%3N)
        xdotool mouseup 1 || fail "step $number: xdotool could not let go of the tile"
    else
        before=$(date +%s%3N)
        xdotool key --window "$window" --clearmodifiers "$action" 2>/dev/null \
            || xdotool key --clearmodifiers "$action"
    fi
    hear "$said" || fail "step $number ($action): Orca did not say \"$said\"; it said:
$(spoken | tail -n +"$((heard_from + 1))")"
    transcript+=("$(printf '%2d %-12s %5d ms  %s' "$number" "$action" "$((said_at - before))" "$said")")
done
hear "$win" || fail "the win was not spoken; Orca said:
$(spoken | tail -n +"$((heard_from + 1))")"

printf '%s\n' "${transcript[@]}"
if [[ -n "${PEXILO_ORCA_TRANSCRIPT:-}" ]]; then
    { printf '%s\n' "${transcript[@]}"; echo "--- Orca's log:"; spoken; } >"$PEXILO_ORCA_TRANSCRIPT" \
        || fail "could not write the transcript to $PEXILO_ORCA_TRANSCRIPT"
fi
echo "Orca spoke all ${#steps[@]} steps and the win ($language)"
