#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/play.sh and scripts/test.sh run against stand-ins for dpkg-query, apt-get, sudo, cmake
# and ctest, and for the displays: nothing is installed or built, so this takes seconds. Checks
# that play.sh installs only packages test.sh installs too (and fewer), that it builds the game
# alone in a folder of its own and starts it from there, and that a second run installs nothing
# and does not configure again; that a refused sudo is named as such; that
# CMAKE_BUILD_PARALLEL_LEVEL sets the build's jobs; and test.sh's last line when its runs pass or
# fail, with a hung Wayland suite run once more by name; and that a Ctrl+C, a TERM or a hang-up
# stops it at once, with all it started. That the game builds with
# BUILD_TESTING=OFF is shown by packaging_release_build.
#   tst_scripts.sh SOURCE-FOLDER
set -euo pipefail
source_dir=$1
# As root, a part of this runs as nobody (below), who may not reach into the caller's TMPDIR.
if ((EUID == 0)); then work=$(mktemp -d -p /tmp); else work=$(mktemp -d); fi
# The scratch folders of the scripts under test go below it too, even those of a test.sh killed.
mkdir "$work/tmp"
export TMPDIR=$work/tmp
# The test.sh started below in a session of its own (runner), and the run of tests it starts in
# another, are ended with this script however it ends.
runner=
stop_runner() {
    [[ -n $runner ]] || return 0
    local group
    group=$(ps -o pgid= -p "$(cat "$work/sleep.pid" 2>/dev/null || echo 0)" 2>/dev/null | tr -d ' ')
    kill -KILL -- "-$runner" ${group:+"-$group"} 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
    runner=
}
trap 'stop_runner; rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
fail() { echo "FAIL: $*" >&2; exit 1; }

# A copy of the scripts, so that their build folders land in the scratch folder. The displays are
# stand-ins too: test.sh's own logic is what is looked at here.
root=$work/root
mkdir -p "$root/scripts" "$work/bin"
cp "$source_dir"/scripts/*.sh "$root/scripts/"
cat >"$root/scripts/displays.sh" <<'END'
start_x() { echo "display x11" >>"$STUB_LOG"; }
start_wayland() { echo "display wayland" >>"$STUB_LOG"; }
stop_displays() { :; }
END

log=$work/log
export STUB_LOG=$log
stub() { printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/bin/$1"; chmod +x "$work/bin/$1"; }
# Nothing installed unless STUB_INSTALLED is set.
stub dpkg-query '[[ -n "${STUB_INSTALLED:-}" ]] && printf "install ok installed"; exit 0'
stub apt-get 'echo "apt-get $*" >>"$STUB_LOG"; [[ $1 != install ]] || exit ${STUB_APT_STATUS:-0}'
# sudo refuses when STUB_SUDO_REFUSES is set, as it does for a user outside the sudoers.
stub sudo 'if [[ -n "${STUB_SUDO_REFUSES:-}" ]]; then
    echo "sudo $*" >>"$STUB_LOG"; echo "user is not in the sudoers file." >&2; exit 1
fi
exec "$@"'
# ctest tells its runs apart by their labels and environment. The run named in STUB_FAIL fails;
# the Wayland run prints STUB_SUMMARY as CTest's list of failed tests and fails, and its second
# try (by name) ends with STUB_RETRY_STATUS. The offscreen run takes STUB_SLEEP seconds, in a
# sleep that writes its process number to STUB_SLEEP_PID and survives a SIGINT, as CTest does.
# Its list of failed tests goes to the file --output-log names too.
stub ctest 'run=offscreen
case " $* " in
*" ^package$ "*) run=package ;;
*" ^xcb$ "*) run=X11 ;;
*" ^wayland$ "*) run=Wayland ;;
*" -R "*) run=Wayland-retry ;;
esac
args=("$@") output_log=/dev/null
for ((i = 0; i < ${#args[@]}; ++i)); do
    [[ ${args[i]} != --output-log ]] || output_log=${args[i+1]}
done
echo "ctest $run $* (compile jobs: ${CMAKE_BUILD_PARALLEL_LEVEL:-})" >>"$STUB_LOG"
[[ -n "${ASAN_OPTIONS:-}" ]] || echo "ctest $run without the sanitizer options" >>"$STUB_LOG"
if [[ $run == offscreen && -n "${STUB_SLEEP:-}" ]]; then
    trap "" INT
    sleep "$STUB_SLEEP" &
    echo $! >"${STUB_SLEEP_PID:-/dev/null}"
    wait $!
fi
if [[ $run == Wayland && -n "${STUB_SUMMARY:-}" ]]; then
    printf "\nThe following tests FAILED:\n%b\nErrors while running CTest\n" "$STUB_SUMMARY" \
        | tee "$output_log"
    exit 8
fi
[[ $run != Wayland-retry ]] || exit "${STUB_RETRY_STATUS:-0}"
[[ $run != "${STUB_FAIL:-}" ]] || { echo "1 test failed"; exit 8; }'
# Configuring writes build.ninja and a cache of the -D options; building writes a program that
# says how it was started, or fails in the folder STUB_BUILD_FAILS names.
stub cmake 'echo "cmake $*" >>"$STUB_LOG"
[[ $1 != --build || $2 != "${STUB_BUILD_FAILS:-none}" ]] || exit 1
args=("$@")
for ((i = 0; i < ${#args[@]}; ++i)); do
    case ${args[i]} in
    -B) dir=${args[i+1]}; mkdir -p "$dir"; : >"$dir/build.ninja"; : >"$dir/CMakeCache.txt" ;;
    -D*=*) option=${args[i]#-D}; echo "${option%%=*}:STRING=${option#*=}" >>"$dir/CMakeCache.txt" ;;
    --build) printf "#!/bin/sh\necho \"started \$0 \$*\" >>%s\n" "$STUB_LOG" >"${args[i+1]}/pexilo"
             chmod +x "${args[i+1]}/pexilo" ;;
    esac
done'
export PATH="$work/bin:$PATH" NO_COLOR=1
unset CMAKE_BUILD_PARALLEL_LEVEL

installed_by() { sed -n 's/^apt-get install -y -q --no-install-recommends //p' "$log" | tr ' ' '\n' | sort; }

# play.sh on a machine that has nothing.
: >"$log"
"$root/scripts/play.sh" --board 8,1,3,4,0,2,7,6,5 >/dev/null || fail "play.sh failed: $(cat "$log")"
installed_by >"$work/play"
[[ -s $work/play ]] || fail "play.sh installed nothing on an empty machine"
grep -qx "cmake -S $root -B $root/build/play -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF" \
    "$log" || fail "play.sh did not configure the game alone in build/play: $(grep '^cmake' "$log")"
grep -qx "cmake --build $root/build/play --parallel $(nproc)" "$log" || fail "play.sh built elsewhere"
grep -qx "started $root/build/play/pexilo --board 8,1,3,4,0,2,7,6,5" "$log" \
    || fail "play.sh did not start build/play/pexilo with its arguments: $(grep '^started' "$log")"

# test.sh on the same machine; it is stopped at its install step, which is all that is looked at.
: >"$log"
if STUB_APT_STATUS=1 "$root/scripts/test.sh" >/dev/null 2>&1; then
    fail "test.sh went on after a failed install"
fi
installed_by >"$work/test"
[[ -s $work/test ]] || fail "test.sh installed nothing on an empty machine"
extra=$(comm -23 "$work/play" "$work/test")
[[ -z $extra ]] || fail "play.sh installs what test.sh does not: $extra"
[[ -n $(comm -13 "$work/play" "$work/test") ]] || fail "play.sh installs all that test.sh does"
for tool in lintian groff-base appstream-compose dpkg-dev; do
    ! grep -qx "$tool" "$work/play" || fail "play.sh installs $tool, which only the tests need"
done

# A second run: everything installed and configured; only the build runs again.
: >"$log"
STUB_INSTALLED=1 "$root/scripts/play.sh" >/dev/null || fail "play.sh failed the second time"
! grep -q '^apt-get' "$log" || fail "the second run installed: $(grep '^apt-get' "$log")"
! grep -q '^cmake -S' "$log" || fail "the second run configured again"
grep -qx "cmake --build $root/build/play --parallel $(nproc)" "$log" || fail "the second run did not build"

# CMAKE_BUILD_PARALLEL_LEVEL: the build's jobs; anything but a number of jobs is refused before
# anything is built.
for level in 1 3 0 x "2 -v" -j ""; do
    : >"$log"
    status=0
    out=$(CMAKE_BUILD_PARALLEL_LEVEL=$level STUB_INSTALLED=1 "$root/scripts/play.sh" 2>&1) || status=$?
    if [[ $level =~ ^[1-9]$ || -z $level ]]; then
        ((status == 0)) || fail "play.sh failed with CMAKE_BUILD_PARALLEL_LEVEL='$level': $out"
        grep -qx "cmake --build $root/build/play --parallel ${level:-$(nproc)}" "$log" \
            || fail "CMAKE_BUILD_PARALLEL_LEVEL='$level' did not set the jobs: $(grep -- --build "$log")"
    else
        ((status == 1)) || fail "CMAKE_BUILD_PARALLEL_LEVEL='$level' gave status $status"
        [[ $out == *"CMAKE_BUILD_PARALLEL_LEVEL must be a number of jobs from 1, not '$level'"* ]] \
            || fail "CMAKE_BUILD_PARALLEL_LEVEL='$level' was not named: $out"
        ! grep -q -- '--build' "$log" || fail "CMAKE_BUILD_PARALLEL_LEVEL='$level' built anyway"
    fi
done

# test.sh's package builds, one after the other, and its test build take the jobs it is given.
for level in 1 3; do
    : >"$log"
    CMAKE_BUILD_PARALLEL_LEVEL=$level STUB_INSTALLED=1 "$root/scripts/test.sh" >/dev/null 2>&1 \
        || fail "test.sh failed with CMAKE_BUILD_PARALLEL_LEVEL=$level"
    grep -q -- "^ctest package .*(compile jobs: $level)$" "$log" \
        || fail "CMAKE_BUILD_PARALLEL_LEVEL=$level did not set the package builds' jobs: $(grep '^ctest package' "$log")"
    grep -qx "cmake --build $root/build/test --parallel $level" "$log" \
        || fail "CMAKE_BUILD_PARALLEL_LEVEL=$level did not set the test build's jobs"
done

# A refused sudo is named as such, and apt-get is not tried. As root the scripts use no sudo:
# then this runs as nobody, through setpriv.
as_user=()
if ((EUID == 0)); then
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chmod -R a+rwX "$work"
fi
: >"$log"
status=0
out=$(STUB_SUDO_REFUSES=1 "${as_user[@]}" "$root/scripts/play.sh" 2>&1) || status=$?
((status == 1)) || fail "play.sh gave status $status after sudo refused: $out"
[[ $out == *"sudo refused to run apt-get as root for "* ]] || fail "a refused sudo was not named: $out"
! grep -q '^apt-get' "$log" || fail "apt-get ran after sudo refused: $(grep '^apt-get' "$log")"

# test.sh's last line, as cases: the stand-ins' settings, the exit status, and a pattern of the
# last line.
timeout1='\t  7 - tst_undo_wayland (Timeout)'
timeout2='\t  9 - tst_hint_wayland (Timeout)'
failed1='\t  8 - tst_play_wayland (Failed)'
cases=(
    "|0|^pexilo: PASSED: all 4 runs \(offscreen, X11, package and Wayland\) in [0-9]+ s \(CPU [0-9]+ s\)$"
    "STUB_FAIL=X11|1|^pexilo: FAILED: the X11 run failed; passed: offscreen, package and Wayland; after "
    "STUB_FAIL=package|1|^pexilo: FAILED: the package run failed; passed: offscreen, X11 and Wayland; after "
    "STUB_SUMMARY=$timeout1\n$timeout2|0|^pexilo: PASSED: all 4 runs"
    "STUB_SUMMARY=$timeout1 STUB_RETRY_STATUS=8 STUB_FAIL=offscreen|1|^pexilo: FAILED: the offscreen and Wayland runs failed; passed: X11 and package; after "
    "STUB_SUMMARY=$timeout1\n$failed1|1|^pexilo: FAILED: the Wayland run failed; passed: offscreen, X11 and package; after "
    "STUB_FAIL=package STUB_BUILD_FAILS=$root/build/test|1|^pexilo: FAILED: stopped at step 1/5 \(building the game, its tests and benchmarks under the sanitizers \(Debug, build/test\)\); passed: none; after "
)
for row in "${cases[@]}"; do
    IFS='|' read -r settings expected pattern <<<"$row"
    # The settings are words NAME=VALUE; a VALUE holds no space but in STUB_SUMMARY, which is
    # last but for STUB_RETRY_STATUS and STUB_FAIL.
    environment=()
    rest=$settings
    while [[ $rest =~ ^(.*)\ (STUB_[A-Z_]+=[^ ]*)$ ]]; do
        environment+=("${BASH_REMATCH[2]}")
        rest=${BASH_REMATCH[1]}
    done
    [[ -z $rest ]] || environment+=("$rest")
    : >"$log"
    status=0
    out=$(env "${environment[@]}" STUB_INSTALLED=1 "$root/scripts/test.sh" 2>&1) || status=$?
    last=$(tail -n 1 <<<"$out")
    ((status == expected)) || fail "test.sh with $settings: status $status, not $expected: $out"
    [[ $last =~ $pattern ]] || fail "test.sh with $settings: the last line is \"$last\""
done
# Only the suites that timed out ran again, by name, and only when nothing else failed.
: >"$log"
STUB_INSTALLED=1 STUB_SUMMARY="$timeout1\n$timeout2" "$root/scripts/test.sh" >/dev/null 2>&1 \
    || fail "test.sh failed after a second try that passed"
grep -qF -- '-R ^(tst_undo_wayland|tst_hint_wayland)$' "$log" \
    || fail "the suites that timed out were not run again by name: $(grep Wayland "$log")"
: >"$log"
STUB_INSTALLED=1 STUB_SUMMARY="$timeout1\n$failed1" "$root/scripts/test.sh" >/dev/null 2>&1 || true
! grep -q 'Wayland-retry' "$log" || fail "a Wayland run with a real failure was run again"
# After the failed X11 run, the runs after it still ran.
: >"$log"
STUB_INSTALLED=1 STUB_FAIL=X11 "$root/scripts/test.sh" >/dev/null 2>&1 || true
grep -q '^ctest Wayland' "$log" || fail "a failed X11 run stopped the runs after it"

# One build for every run, under the sanitizers, with their options set for every run's tests. A
# build/test configured without them (before they were asked for) is configured again; one
# configured with them is not.
: >"$log"
STUB_INSTALLED=1 "$root/scripts/test.sh" >/dev/null 2>&1 || fail "test.sh failed with everything passing"
! grep -q 'without the sanitizer options' "$log" || fail "a run without the sanitizer options: $(grep without "$log")"
! grep -q '^cmake -S' "$log" || fail "a build/test configured as asked was configured again"
sed -i 's/^PEXILO_SANITIZE:STRING=ON$/PEXILO_SANITIZE:BOOL=OFF/' "$root/build/test/CMakeCache.txt"
: >"$log"
STUB_INSTALLED=1 "$root/scripts/test.sh" >/dev/null 2>&1 || fail "test.sh failed with everything passing"
grep -q "^cmake -S $root -B $root/build/test .*-DPEXILO_SANITIZE=ON" "$log" \
    || fail "a build/test configured without the sanitizers was not configured again: $(grep '^cmake' "$log")"

# A step that prints nothing for longer than the quiet limit gets a line saying what is at work.
out=$(STUB_INSTALLED=1 STUB_SLEEP=2 PEXILO_QUIET_LIMIT=1 "$root/scripts/test.sh" 2>&1) \
    || fail "test.sh failed with a slow ctest: $out"
grep -q "^pexilo: \[2/5\] still running the tests on Qt's offscreen platform: [0-9]* s so far$" \
    <<<"$out" || fail "no word during a silent step: $out"

# A Ctrl+C (SIGINT to the terminal's foreground group), a TERM or a hang-up during a run of
# tests stops test.sh at once: the run and all it started end, no step after it runs, and the
# last line says where it stopped. The stand-in's sleep outlasts any wait here: were the signal
# left until it ends, the case would fail at its 120 s guard.
for signal in INT TERM HUP; do
    : >"$log"
    rm -f "$work/sleep.pid"
    # Started in the background, setsid makes test.sh itself the leader of a group of its own,
    # and env gives it back the SIGINT that a background command starts without, as from a
    # terminal.
    STUB_INSTALLED=1 STUB_SLEEP=600 STUB_SLEEP_PID=$work/sleep.pid \
        env --default-signal=INT setsid "$root/scripts/test.sh" >"$work/out" 2>&1 &
    runner=$!
    tries=0
    while [[ ! -s $work/sleep.pid ]] && ((tries++ < 600)); do sleep 0.1; done
    [[ -s $work/sleep.pid ]] || fail "the offscreen run never started: $(cat "$work/out")"
    if [[ $signal == INT ]]; then kill -INT -- "-$runner"; else kill "-$signal" "$runner"; fi
    tries=0
    while kill -0 "$runner" 2>/dev/null && ((tries++ < 1200)); do sleep 0.1; done
    kill -0 "$runner" 2>/dev/null && fail "SIG$signal did not stop test.sh: $(cat "$work/out")"
    status=0
    wait "$runner" || status=$?
    runner=
    last=$(tail -n 1 "$work/out")
    ((status == 1)) || fail "SIG$signal: test.sh gave status $status: $(cat "$work/out")"
    [[ $last == "pexilo: FAILED: stopped at step 2/5 (running the tests on Qt's offscreen platform); passed: none; after "* ]] \
        || fail "SIG$signal: the last line is \"$last\""
    ! kill -0 "$(cat "$work/sleep.pid")" 2>/dev/null || fail "SIG$signal: the run of tests was left running"
    ! grep -q '^ctest \(X11\|Wayland\|package\)' "$log" || fail "SIG$signal: later runs ran: $(cat "$log")"
done

echo "play.sh installs $(wc -l <"$work/play") packages of test.sh's $(wc -l <"$work/test")," \
     "and builds the game alone in build/play"
