#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up what is missing, then runs every check of Pexilo, each step announced with about how
# long it takes on two cores and timed when it ends:
#   - builds the game with its tests and benchmarks once, under AddressSanitizer (with
#     LeakSanitizer) and UndefinedBehaviorSanitizer (Debug, build/test): every test of every run
#     below is also a sanitizer check;
#   - runs the whole suite headless (Qt's offscreen platform);
#   - runs the tests that depend on the platform again on X11 (Xvfb with the openbox window
#     manager), which leaves a core mostly idle: beside it, in the background, builds the Debian
#     package twice as a packager would (Release, the game alone), one after the other in two
#     folders: the first is checked (lintian, the hardening, the packaged program started), the
#     second compared with it file by file. Their progress is shown as they go;
#   - waits for the package builds and their checks;
#   - runs the same tests natively on Wayland (weston on Xvfb), with nothing else at work (see
#     wayland_run).
# A run that fails does not stop the next; a build that fails does, and so do a Ctrl+C, a TERM
# and a hang-up, at once, with everything the script started. The last line says that all
# runs passed, or names those that failed. CMAKE_BUILD_PARALLEL_LEVEL limits the compile jobs
# (one a core by default).
set -euo pipefail
root=$(CDPATH= cd -- "$(dirname -- "$0")/.." && pwd)
source "$root/scripts/setup.sh"

# The displays this script starts (scripts/displays.sh), stopped however it ends.
source "$root/scripts/displays.sh"

# A Wayland suite still running after this many seconds has hung (see wayland_run).
wayland_timeout=120

# Everything the tools make in a temporary folder (lintian's caches, Qt's temporary files...)
# goes into one folder of this run's, removed however it ends.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pexilo-test.XXXXXX")
export TMPDIR=$scratch

# ---------------------------------------------------------------------------------------------
# Steps, their times and the verdict.

steps=5 step_number=0 step_text= step_start=0 step_cpu=0
passed=() failed=()

# The CPU time, in clock ticks, of every process this shell has started and waited for.
children_cpu() {
    local fields
    read -r -a fields </proc/$$/stat
    echo $((fields[15] + fields[16]))
}
ticks=$(getconf CLK_TCK)

# duration SECONDS: "3 min 05 s", or "42 s" under a minute.
duration() {
    if (($1 >= 60)); then printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); else printf '%d s' "$1"; fi
}

# step ABOUT TEXT: announces the next step and what it usually takes on two cores.
step() {
    ((++step_number))
    step_text=$2 step_start=$SECONDS step_cpu=$(children_cpu)
    say "[$step_number/$steps] $step_text (about $1 on two cores)"
    printf '%s|%s|%(%s)T\n' "$step_number" "$step_text" -1 >"$scratch/step"
}
# Closes the current step with its time: on the wall clock and in CPU (user and system).
step_done() {
    say "[$step_number/$steps] done in $(duration $((SECONDS - step_start)))" \
        "(CPU $(duration $((($(children_cpu) - step_cpu) / ticks))))"
}

# stoppable COMMAND...: runs COMMAND in a session of its own and waits for it. Bash runs a trap
# only once its foreground command has ended, and takes a Ctrl+C that the command survives (as
# CTest does) as handled; waiting in the background, a signal to this script acts at once, and
# the verdict below stops the command with all it started.
work_pid=
stoppable() {
    setsid "$@" &
    work_pid=$!
    local status=0
    wait "$work_pid" || status=$?
    work_pid=
    return "$status"
}
stop_work() {
    [[ -n $work_pid ]] || return 0
    stop_group "$work_pid"
    work_pid=
}
# stop_group PID: ends the session that PID leads, with everything in it: a TERM, then, to
# whatever is still there after 5 s, a KILL.
stop_group() {
    kill -- "-$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    local tries=0
    while kill -0 -- "-$1" 2>/dev/null; do
        if ((++tries == 50)); then kill -KILL -- "-$1" 2>/dev/null || true; fi
        ((tries < 100)) || break
        sleep 0.1
    done
}

# test_run NAME COMMAND...: one run of tests; its failure is counted and the next step goes on.
test_run() {
    local name=$1
    shift
    if "$@"; then passed+=("$name"); else failed+=("$name"); fi
    step_done
}

# list WORD...: "a, b and c".
list() {
    local out= i
    for ((i = 1; i <= $#; ++i)); do
        if ((i == 1)); then out=${!i}; elif ((i == $#)); then out+=" and ${!i}"; else out+=", ${!i}"; fi
    done
    echo "${out:-none}"
}

# No more than PEXILO_QUIET_LIMIT seconds (50 by default) without a line: what the steps print
# passes through here, and a silence that long gets a line saying which step is still at work.
quiet_limit=${PEXILO_QUIET_LIMIT:-50}
[[ $quiet_limit =~ ^[1-9][0-9]{0,4}$ ]] \
    || die "PEXILO_QUIET_LIMIT must be a number of seconds from 1, not ${quiet_limit@Q}"
keep_talking() {
    local line partial= status now number text start
    # It prints what comes until the end, whatever stops the script.
    trap '' INT TERM
    while :; do
        if IFS= read -r -t "$quiet_limit" line; then
            printf '%s\n' "$partial$line"
            partial=
            continue
        else
            status=$?
        fi
        ((status > 128)) || break
        partial+=$line
        IFS='|' read -r number text start 2>/dev/null <"$scratch/step" || continue
        printf -v now '%(%s)T' -1
        say "[$number/$steps] still $text: $(duration $((now - start))) so far"
    done
    [[ -z "$partial$line" ]] || printf '%s\n' "$partial$line"
}
exec 3>&1 4>&2
exec > >(keep_talking) 2>&1
keeper=$!

# The last line, however the script ends.
verdict() {
    local status=$1
    stop_work
    stop_packages
    stop_displays
    # What the steps printed, all of it, before the verdict.
    exec >&3 2>&4
    local tries=0
    while kill -0 "$keeper" 2>/dev/null && ((tries++ < 50)); do sleep 0.1; done
    # A process left behind that still holds the pipe would keep it open for good.
    kill "$keeper" 2>/dev/null || true
    rm -rf -- "$scratch"
    local total
    total="$(duration "$SECONDS") (CPU $(duration $(($(children_cpu) / ticks))))"
    if ((status == 0 && ${#failed[@]} == 0)); then
        say "PASSED: all ${#passed[@]} runs ($(list "${passed[@]}")) in $total"
        return
    fi
    local what=
    if ((${#failed[@]})); then
        what="the $(list "${failed[@]}") run"
        ((${#failed[@]} == 1)) || what+=s
        what+=" failed; "
    fi
    if ((status != 0 && step_number == 0)); then
        what+="stopped before the first step; "
    elif ((status != 0)); then
        what+="stopped at step $step_number/$steps ($step_text); "
    fi
    printf '%spexilo: FAILED: %spassed: %s; after %s%s\n' \
        "$red" "$what" "$(list "${passed[@]}")" "$total" "$unred" >&2
    exit 1
}
trap 'verdict $?' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# ---------------------------------------------------------------------------------------------
# The runs, one function each.

sanitizer_options "$root/tests/lsan.supp"

# The whole suite on Qt's offscreen platform, but for the platform runs and the package's.
offscreen_run() {
    QT_QPA_PLATFORM=offscreen stoppable ctest --output-on-failure --no-tests=error \
        --parallel "$(nproc)" -LE '^(xcb|wayland|package)$'
}

# The package builds and their checks (ctest's label "package"), in the background from the end
# of the offscreen run until they are waited for: in a session of their own, so that stopping them stops their
# compilers too. One build after the other, each with all the compile jobs: the first is checked
# while the second is built. What they print goes to their log files, shown here as it comes,
# each line under the build that makes it.
release_log=$root/build/test/packaging/release.log
second_log=$root/build/test/packaging/reproducible/second/build.log
follow() {
    tail -q -n 0 -F "$1" 2>/dev/null > >(sed -u "s/^/    $2/") &
    followers+=($!)
}
followers=()
stop_following() {
    local pid
    for pid in "${followers[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    followers=()
}
packages_pid=
start_packages() {
    local jobs
    jobs=$(build_jobs) || exit 1
    follow "$release_log" "first package: "
    follow "$second_log" "second package: "
    CMAKE_BUILD_PARALLEL_LEVEL=$jobs setsid ctest --output-on-failure --no-tests=error \
        -L '^package$' >"$scratch/packages.out" 2>&1 &
    packages_pid=$!
}
stop_packages() {
    [[ -n $packages_pid ]] || return 0
    stop_group "$packages_pid"
    packages_pid=
    stop_following
}
# Waits for the package builds and their checks, then shows CTest's report of them.
packages_run() {
    local status=0
    wait "$packages_pid" || status=$?
    packages_pid=
    stop_following
    cat "$scratch/packages.out"
    return "$status"
}

# The tests whose outcome depends on the platform on X11, with a window manager. One display,
# one focus: one test at a time.
x11_run() {
    start_x
    local status=0
    QT_QPA_PLATFORM=xcb stoppable ctest --output-on-failure --no-tests=error -L '^xcb$' || status=$?
    stop_displays
    return "$status"
}

# The same tests natively on Wayland. Qt 6.4's Wayland plugin can hang in its own teardown after
# a suite has finished (the hang the game avoids by ending without it; a test program ends
# through QApplication's destructor): a suite still running after $wayland_timeout s is stopped
# and run once more, by name. Any other failure fails the run at once. The same hang in a program
# a suite starts (a stand-in of the game, which ends through that teardown in the sanitized build)
# fails the suite: on a busy machine it came in about one run of tst_instance in five, on a quiet
# one in none of twelve, so this run comes after the package builds have ended.
wayland_run() {
    start_wayland
    local log=$scratch/wayland.log status=0
    QT_QPA_PLATFORM=wayland stoppable ctest --output-on-failure --no-tests=error -L '^wayland$' \
        --timeout "$wayland_timeout" --output-log "$log" || status=$?
    if ((status != 0)); then
        # CTest's summary names each failed test with its kind: "  12 - tst_undo_wayland (Timeout)".
        local timed_out=() others=()
        mapfile -t timed_out < <(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (Timeout).*/\1/p' "$log")
        mapfile -t others < <(grep -E '^[[:space:]]*[0-9]+ - [^ ]+ \(' "$log" | grep -v ' (Timeout)' || true)
        if ((${#timed_out[@]} && ${#others[@]} == 0)); then
            say "once more, as they timed out: ${timed_out[*]}"
            local names
            names=$(IFS='|'; echo "${timed_out[*]}")
            status=0
            QT_QPA_PLATFORM=wayland stoppable ctest --output-on-failure -R "^($names)\$" \
                --timeout "$wayland_timeout" || status=$?
        fi
    fi
    stop_displays
    return "$status"
}


# ---------------------------------------------------------------------------------------------

install_missing "${game_packages[@]}" "${test_packages[@]}"

# The test build links with mold, in a fraction of the time of the default linker, keeps the
# debugging information a sanitizer's report needs, the functions and lines (-g1), at a tenth
# less of the compile, and compiles each library's files together (a unity build), a fifth less
# CPU. The package is built and linked as a packager builds it, every file on its own: a missing
# #include still breaks a build.
test_build=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=mold -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_UNITY_BUILD=ON)

step "7 min" "building the game, its tests and benchmarks under the sanitizers (Debug, build/test)"
stoppable bash -c 'source "$0/scripts/setup.sh" && configure_and_build "$@"' "$root" \
    "$root/build/test" Debug -DPEXILO_SANITIZE=ON "${test_build[@]}"
step_done

cd "$root/build/test"
step "3 min" "running the tests on Qt's offscreen platform"
test_run offscreen offscreen_run

start_packages
step "2 min" "running the platform-dependent tests on X11 (Xvfb and openbox), the Debian package built twice beside them"
test_run X11 x11_run
step "3 min" "finishing the package builds and checking the package"
test_run package packages_run
# A compositor of the caller's own session is never used.
unset WAYLAND_DISPLAY WAYLAND_SOCKET
step "1 min" "running the platform-dependent tests on Wayland (weston on Xvfb)"
test_run Wayland wayland_run
