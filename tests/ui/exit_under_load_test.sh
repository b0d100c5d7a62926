#!/usr/bin/env bash
# Starts the real pellix on a private Xvfb server while two busy loops keep both CPUs of a small
# machine occupied, closes its window with Ctrl+Q as soon as it is shown, and expects the process
# to end within a second of the key, with status 0, every time. Start-up work may still be under
# way at that moment, and the process ends only once each of its threads has run again: one at a
# low priority gets almost no CPU beside the loops.
#   exit_under_load_test.sh PELLIX [ROUNDS]
# Prints each close-to-exit time and their median and worst; a round that overruns is still
# timed, up to give_up_s, so that a failure says by how much.
set -euo pipefail
pellix=$1
rounds=${2:-10}
work=$(mktemp -d)
# shellcheck source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"

bound_ms=1000
give_up_s=30
busy_loops=2

start_xvfb
for _ in $(seq "$busy_loops"); do
    sh -c 'while :; do :; done' &
    pids+=($!)
done

now_us() { echo "${EPOCHREALTIME/./}"; }
times=()
for round in $(seq "$rounds"); do
    "$pellix" >"$work/pellix.log" 2>&1 &
    pellix_pid=$!
    pids+=("$pellix_pid")
    window=$(timeout 60 xdotool search --sync --name '^Pellix v5\.0$' | head -n 1) ||
        fail "round $round: the main window did not appear"
    xdotool windowfocus --sync "$window"
    closed=$(now_us)
    xdotool key ctrl+q
    timeout "$give_up_s" tail -s 0.01 --pid="$pellix_pid" -f /dev/null ||
        fail "round $round: pellix still runs ${give_up_s} s after Ctrl+Q"
    ended=$(now_us)
    status=0
    wait "$pellix_pid" || status=$?
    unset 'pids[-1]' # reaped: its number may soon belong to another process
    [ "$status" = 0 ] || { cat "$work/pellix.log" >&2; fail "round $round: exit status $status"; }
    times+=("$(((ended - closed) / 1000))")
    echo "round $round: ended ${times[-1]} ms after Ctrl+Q"
done

read -r median worst < <(printf '%s\n' "${times[@]}" | sort -n |
    awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
                              print m, v[NR] }')
echo "close to exit under $busy_loops busy loops: median $median ms, worst $worst ms" \
    "over $rounds rounds"
[ "$worst" -le "$bound_ms" ] || fail "an exit took $worst ms, more than $bound_ms ms"
