# shellcheck shell=bash
# Sourced by the benchmarks that time real windows: a work folder, a private Xvfb server and a
# session bus of its own, and the fixed environment every program under test is started in.
#   start_session WIDTHxHEIGHT [NAME=VALUE...]
# sets work, DISPLAY and environment (the env command line to put before a program); the extra
# NAME=VALUE pairs join the environment. Everything started is stopped, and the folder removed,
# when the script exits.

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

start_session() {
    local screen=$1
    shift
    # Xvfb picks a free display and writes its number to the given descriptor.
    local displayfd display
    exec {displayfd}<> <(:)
    Xvfb -displayfd "$displayfd" -screen 0 "${screen}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    read -r -t 10 -u "$displayfd" display || {
        echo "Xvfb did not start" >&2
        exit 1
    }
    export DISPLAY=":$display"

    # A session bus of its own, as every desktop session has: without one, each Qt program tries
    # to start a bus with dbus-launch before its first window is shown.
    dbus-daemon --session --nofork --address="unix:path=$work/bus" >"$work/dbus.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [ -S "$work/bus" ] && break
        sleep 0.05
    done
    [ -S "$work/bus" ] || {
        echo "dbus-daemon did not start" >&2
        exit 1
    }

    # Every program gets the same small, fixed environment and a home of its own, so that nothing
    # of the caller's desktop or settings takes part.
    mkdir -p "$work/home" "$work/runtime"
    chmod 700 "$work/runtime"
    # shellcheck disable=SC2034 # read by the scripts that source this one
    environment=(env -i "PATH=$PATH" "HOME=$work/home" "LANG=C.UTF-8" "DISPLAY=$DISPLAY"
        "XDG_RUNTIME_DIR=$work/runtime" "DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus" "$@")
}
