#!/usr/bin/env bash
# Starts pellix where no display can be opened, a display that does not exist and none at all,
# and expects one line naming what was tried, exit status 1, and no abort or core dump.
#   no_display_test.sh PELLIX
set -euo pipefail
pellix=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expect_refusal() { # what-was-tried env-arguments...
    local tried=$1
    shift
    local status=0
    env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DISPLAY "$@" timeout 20 "$pellix" \
        >"$work/out" 2>"$work/err" || status=$?
    local wanted="pellix: cannot open a display ($tried); run it inside a graphical session"
    [ "$status" = 1 ] || { cat "$work/err" >&2; fail "$tried: exit status $status, not 1"; }
    [ "$(cat "$work/err")" = "$wanted" ] ||
        { cat "$work/err" >&2; fail "$tried: stderr is not the one line '$wanted'"; }
    [ ! -s "$work/out" ] || fail "$tried: wrote to stdout"
}

expect_refusal "DISPLAY=:999" DISPLAY=:999
expect_refusal "DISPLAY is not set"
echo "no display refused cleanly"
