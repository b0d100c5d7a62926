#!/usr/bin/env bash
# Starts the real pellix on a private Xvfb server with a design a program that ended left behind:
# it is offered and opened with Return, a SIGTERM right after a change keeps the change in this
# program's copy at once and ends the program with status 143, the next start offers that copy and Escape discards it, and a
# SIGHUP with nothing unsaved leaves nothing behind.
#   recovery_real_test.sh PELLIX
set -euo pipefail
pellix=$1
work=$(mktemp -d)
# shellcheck source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb
export XDG_STATE_HOME="$work/state"
copies="$XDG_STATE_HOME/Pellix"
mkdir -p "$copies"
printf '%s' '{"format": "pellix-design", "ways": {"Mid": {"level_db": -6.5}}}' \
    >"$copies/recovery-4194305.pellix"

# Starts pellix; with `offer`, waits for the question about a left copy and answers it with a key.
run() {
    "$pellix" >"$work/pellix.log" 2>&1 &
    pellix_pid=$!
    pids+=("$pellix_pid")
    window=$(timeout 20 xdotool search --sync --name '^Pellix v5\.0$' | head -n 1) ||
        fail "the main window did not appear"
    if [ "$1" = offer ]; then
        local question
        question=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pellix$' | head -n 1) ||
            fail "the left copy was not offered"
        xdotool windowfocus --sync "$question" key "$2"
    fi
}
# Sends a signal and checks the status the program ends with.
end_with() {
    kill "-$1" "$pellix_pid"
    local status=0
    wait "$pellix_pid" || status=$?
    [ "$status" = "$2" ] || fail "SIG$1 ended the program with status $status, not $2"
}

run offer Return
own="$copies/recovery-$pellix_pid.pellix"
for _ in $(seq 50); do [ -f "$own" ] && break; sleep 0.1; done
[ -f "$own" ] || fail "the opened copy was not kept as the program's own"
[ ! -e "$copies/recovery-4194305.pellix" ] || fail "the opened copy was left behind"
# A change the copy has not caught up with yet is kept by the signal itself.
xdotool windowfocus --sync "$window" type 4.7
end_with TERM 143
grep -q '"level_db": -6.5' "$own" || fail "the copy kept after SIGTERM lost the design"
grep -q '"C1": "4.7"' "$own" || fail "the copy kept after SIGTERM lost the last change"

run offer Escape
[ -z "$(ls -A "$copies")" ] || fail "a discarded copy stayed: $(ls "$copies")"
end_with HUP 129
[ -z "$(ls -A "$copies")" ] || fail "a program with nothing unsaved left $(ls "$copies")"
echo "recovery copies: offered, opened, kept on SIGTERM, discarded, none on SIGHUP"
