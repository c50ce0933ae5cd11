# SPDX-License-Identifier: MIT
# Displays of their own for the tests that depend on the platform, sourced by test.sh,
# quitloop.sh and the bench scripts: an X server without a screen (Xvfb) with the openbox window
# manager, or weston on it (its X11 backend: a compositor with a seat, so with keyboard focus,
# which a headless weston lacks). Sourced after setup.sh (say, die). The caller stops them with stop_displays on every
# exit (trap stop_displays EXIT).

x_folder= xvfb_pid= openbox_pid=
wayland_folder= weston_pid=

# Stops whatever start_x and start_wayland started, the compositor first, and removes their
# folders.
stop_displays() {
    local pid
    for pid in $weston_pid $openbox_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    weston_pid= openbox_pid= xvfb_pid=
    if [[ -n "$wayland_folder" ]]; then rm -rf -- "$wayland_folder"; fi
    if [[ -n "$x_folder" ]]; then rm -rf -- "$x_folder"; fi
    wayland_folder= x_folder=
}

# start_x [--no-window-manager]: starts Xvfb on a free display (it picks the number itself) with
# a cookie of its own, and openbox on it unless told not to; exports DISPLAY and XAUTHORITY.
start_x() {
    x_folder=$(mktemp -d "${TMPDIR:-/tmp}/pexilo-x.XXXXXX")
    export XAUTHORITY="$x_folder/Xauthority"
    local cookie
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    # The server reads every cookie in the file whatever display it names; the client looks for
    # its own display's, added once the number is known.
    : >"$XAUTHORITY"
    xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -auth "$XAUTHORITY" \
        3>"$x_folder/display" >"$x_folder/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local tries=0
    until [[ -s "$x_folder/display" ]]; do
        kill -0 "$xvfb_pid" 2>/dev/null || { cat "$x_folder/xvfb.log" >&2; die "Xvfb did not start"; }
        ((++tries < 300)) || die "Xvfb gave no display number"
        sleep 0.1
    done
    export DISPLAY=":$(tr -d '\n' <"$x_folder/display")"
    xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
    if [[ "${1:-}" == --no-window-manager ]]; then
        say "X11 display $DISPLAY"
        return
    fi
    openbox --sm-disable >"$x_folder/openbox.log" 2>&1 &
    openbox_pid=$!
    # openbox has started once it owns the window manager's selection of screen 0.
    tries=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        kill -0 "$openbox_pid" 2>/dev/null || { cat "$x_folder/openbox.log" >&2; die "openbox did not start"; }
        ((++tries < 300)) || die "openbox did not take the display"
        sleep 0.1
    done
    say "X11 display $DISPLAY with openbox"
}

# Waits until process $1 has used no CPU for 0.3 s, at most 20 s: a program started on the
# display has shown its window and waits for keys (keys typed before it has the focus are lost).
wait_idle() {
    local last= now stable=0 tries
    for ((tries = 0; tries < 200 && stable < 3; ++tries)); do
        sleep 0.1
        now=$(awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null) || return 0
        if [[ $now == "$last" ]]; then ((++stable)); else stable=0; fi
        last=$now
    done
}

# Starts weston in a window of a fresh Xvfb: the CPU renderer, no configuration file, its socket
# in a runtime folder of its own (mode 0700), never idle (an idle desktop shell locks the screen
# and takes the focus). Exports WAYLAND_DISPLAY as the socket's absolute path, so that clients
# find it whatever their XDG_RUNTIME_DIR.
start_wayland() {
    start_x --no-window-manager
    wayland_folder=$(mktemp -d "${TMPDIR:-/tmp}/pexilo-wayland.XXXXXX")
    local socket=wayland-pexilo
    XDG_RUNTIME_DIR="$wayland_folder" weston --backend=x11-backend.so --use-pixman --no-config \
        --socket="$socket" --idle-time=0 --width=1280 --height=1024 \
        >"$wayland_folder/weston.log" 2>&1 &
    weston_pid=$!
    local tries=0
    until [[ -S "$wayland_folder/$socket" ]]; do
        kill -0 "$weston_pid" 2>/dev/null \
            || { cat "$wayland_folder/weston.log" >&2; die "weston did not start"; }
        ((++tries < 300)) || die "weston made no socket"
        sleep 0.05
    done
    export WAYLAND_DISPLAY="$wayland_folder/$socket"
    say "Wayland display $WAYLAND_DISPLAY (weston on X11 display $DISPLAY)"
}
