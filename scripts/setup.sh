#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building, playing, testing and measuring Pexilo need on Debian 12, and nothing
# twice. Sourced by play.sh (the game's packages), test.sh (those and the tests') and the bench
# scripts; run on its own, it installs all of them.
set -euo pipefail
# A CDPATH from the caller's shell would send a relative cd elsewhere and make it print.
unset CDPATH

# Colours only where a person reads them: a terminal, and NO_COLOR not set.
if [[ -t 1 && -z "${NO_COLOR:-}" ]]; then bold=$'\033[1m' plain=$'\033[0m'; else bold= plain=; fi
if [[ -t 2 && -z "${NO_COLOR:-}" ]]; then red=$'\033[1;31m' unred=$'\033[0m'; else red= unred=; fi
say() { printf '%spexilo:%s %s\n' "$bold" "$plain" "$*"; }
die() { printf '%spexilo: %s%s\n' "$red" "$*" "$unred" >&2; exit 1; }

# What building and playing the game needs: scripts/play.sh installs these alone.
game_packages=(
    g++ cmake ninja-build pkg-config        # the toolchain
    qt6-base-dev qt6-base-dev-tools libgl-dev # Qt 6 Widgets and its build tools
    qt6-qpa-plugins                         # the X11 and the headless (offscreen) platforms
    qt6-tools-dev qt6-l10n-tools            # CMake's Qt6LinguistTools: lupdate, lrelease
    qt6-translations-l10n                   # Qt's own catalogues (a message box's buttons)
    fonts-arphic-uming                      # a Song face standing in for 宋体 and 新宋体
    fonts-wqy-zenhei                        # a Hei face standing in for 黑体
    fonts-dejavu-core                       # a sans face for English text
    fontconfig libfontconfig-dev            # the installed font families, listed at start
    libglib2.0-dev                          # GLib's key-file reader: the desktop's GTK settings
)
# What only the tests and the packaging checks need beside them: scripts/test.sh adds these.
test_packages=(
    desktop-file-utils appstream            # the checks of the desktop entry and the metainfo
    appstream-compose                       # appstreamcli compose: software centres' catalogue
    dpkg-dev file lintian                   # the Debian package: cpack's dpkg-shlibdeps, lintian
    binutils man-db groff-base              # readelf for the hardening, man for the manual pages
    fonts-noto-cjk                          # tst_fontsets: the windows with Noto CJK alone
    mold                                    # a faster linker for the test builds
)
# For the tests only: the X11 run of the platform-dependent tests (scripts/test.sh).
test_packages+=(
    xvfb xauth openbox                      # an X server without a screen, its cookie, a window manager
    x11-utils                               # xprop: whether the window manager has started
    x11-xserver-utils                       # xset: tst_orca.sh's taps without the server's repeat
)
# For the tests only: the Wayland run of the same tests (scripts/test.sh).
test_packages+=(
    weston                                  # a Wayland compositor, run in a window of Xvfb
    qt6-wayland                             # Qt's Wayland platform
)
# For the tests only: the screen reader that speaks a game in the X11 run (tests/tst_orca.sh).
test_packages+=(
    orca speech-dispatcher espeak-ng        # the screen reader, its speech server and a voice
    at-spi2-core dbus-daemon dbus-x11       # the accessibility bus, in a D-Bus session of its own
    xdotool                                 # the player's keys and drags, sent to the X server
    python3-pyatspi                         # the board's cells on the screen, as Orca finds them
    qt6-base-private-dev                    # Qt's accessibility switch, which a test turns on
)
# For the benchmarks only, run on demand (bench/): what they need beyond the tests' packages.
bench_packages=(
    valgrind                                # callgrind: bench/startup.sh's instruction counts
    xvfb xauth xdotool x11-utils            # its X server, the wait for the window, its kind
)

# install_missing PACKAGE... : installs those of them that are not installed yet.
install_missing() {
    command -v dpkg-query >/dev/null || die "this set-up needs Debian (dpkg-query not found)"
    local missing=()
    for package in "$@"; do
        if [[ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != *"ok installed" ]]; then
            missing+=("$package")
        fi
    done
    if ((${#missing[@]} == 0)); then
        say "all packages present"
        return
    fi
    local sudo=()
    if ((EUID != 0)); then
        command -v sudo >/dev/null || die "not root and no sudo: install ${missing[*]} by hand"
        sudo=(sudo)
    fi
    say "installing ${missing[*]}"
    # Asked first on its own, so that a refusal (a user outside the sudoers, a wrong password,
    # no terminal to ask for one) is named as such rather than as a failure of apt-get.
    if ((${#sudo[@]})) && ! sudo true; then
        die "sudo refused to run apt-get as root for $(id -un): install ${missing[*]} as root," \
            "or ask for sudo rights"
    fi
    "${sudo[@]}" apt-get update -q || die "apt-get update failed"
    # Through env, so that the setting reaches apt-get past sudo, which resets the environment.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}" || die "apt-get install failed"
}

# How many compile jobs a build runs at once: CMAKE_BUILD_PARALLEL_LEVEL, CMake's own knob, or
# one a core.
build_jobs() {
    local jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
    [[ $jobs =~ ^[1-9][0-9]{0,3}$ ]] \
        || die "CMAKE_BUILD_PARALLEL_LEVEL must be a number of jobs from 1, not ${jobs@Q}"
    echo "$jobs"
}

# sanitizer_options SUPPRESSIONS: what the sanitizers of a PEXILO_SANITIZE build do on a finding,
# for test.sh's runs and the soaks (the compilers and tools of other builds are not instrumented
# and never read these): stop on the first, and a leak at exit is one, but for those the file
# SUPPRESSIONS names. The runtime's own interception of __tls_get_addr is off: in GCC 12's it
# takes a block of thread-local storage that happens to start 16 bytes into a page for an old
# glibc's, reads the two words before it as that block's bounds, and the leak check's tracer
# dies of it at exit ("Tracer caught signal 11"), in every run where the heap falls that way. The
# leak check still reads those blocks: glibc allocates them on the heap.
sanitizer_options() {
    export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export LSAN_OPTIONS="suppressions=$1"
}

# configure_and_build DIR BUILD_TYPE [extra cmake arguments...]
configure_and_build() {
    local dir=$1 type=$2
    shift 2
    local root
    root=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/.." && pwd)
    # A configure that failed leaves a cache but no build.ninja: configure again then, and when
    # a -DNAME=VALUE asked for is not what the folder was configured with (a build/test made
    # before its options changed).
    local configure=0 option
    [[ -f "$dir/build.ninja" ]] || configure=1
    for option in "$@"; do
        [[ $option =~ ^-D([A-Za-z_0-9]+)=(.*)$ ]] || continue
        grep -qxF -- "${BASH_REMATCH[1]}:${BASH_REMATCH[2]}" <(sed 's/:[A-Z]*=/:/' "$dir/CMakeCache.txt" 2>/dev/null) \
            || configure=1
    done
    if ((configure)); then
        say "configuring $type build in $dir"
        cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" \
            || die "cmake configuration failed"
    fi
    local jobs
    jobs=$(build_jobs) || exit 1
    say "building in $dir ($jobs jobs at once)"
    cmake --build "$dir" --parallel "$jobs" || die "build failed"
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
    install_missing "${game_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}"
fi
