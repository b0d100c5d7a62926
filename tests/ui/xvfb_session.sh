# Sourced by the real-window tests: a private Xvfb server, the program started on it, and helpers
# that read what it shows. Expects $pellix and $work; sets DISPLAY, pellix_pid, window, left, top.
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

screen_width=1024

start_xvfb() {
    # Xvfb picks a free display and writes its number to the given descriptor; -noreset keeps it
    # from resetting when its last client leaves, which made the next connections fail.
    exec {displayfd}<> <(:)
    Xvfb -displayfd "$displayfd" -screen 0 "${screen_width}x768x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    read -r -t 10 -u "$displayfd" number || fail "Xvfb did not start"
    export DISPLAY=":$number"
    unset QT_QPA_PLATFORM
}

# Starts pellix and waits for its main window; its client area's corner goes to left and top.
# Its recovery copies stay in the test's folder, where no earlier run's copy is offered.
start_pellix() {
    export XDG_STATE_HOME="$work/state"
    "$pellix" >"$work/pellix.log" 2>&1 &
    pellix_pid=$!
    pids+=("$pellix_pid")
    window=$(timeout 20 xdotool search --sync --name '^Pellix v5\.0$' | head -n 1) ||
        fail "the main window did not appear"
    sleep 0.5
    local info
    info=$(xwininfo -id "$window")
    left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    xdotool windowfocus --sync "$window"
}

# Saves the main window's client area (595 by 519) to a file.
shoot() {
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "595x519+$left+$top" +repage "$1"
}
