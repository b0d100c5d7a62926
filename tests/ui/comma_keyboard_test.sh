#!/usr/bin/env bash
# Starts the real pellix in a German locale with a German keyboard layout on a private Xvfb
# server, and types 4,7 into C1 with the comma key and with the keypad's decimal key: the echo
# must show what typing 4.7 shows, not what typing 4 shows.
#   comma_keyboard_test.sh PELLIX
set -euo pipefail
pellix=$1
work=$(mktemp -d)
# shellcheck source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"

locale -a | grep -qix 'de_DE.utf8' || { echo "the de_DE.UTF-8 locale is missing"; exit 77; }
export LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8
start_xvfb
setxkbmap de || fail "setxkbmap could not load the German layout"
start_pellix

echo_label=(488 8 97 20) # Etiquette5, which echoes C1
# Empties C1 (which has the focus), types into it, and saves the echo label.
type_into_c1() { # file, then xdotool commands
    local file=$1
    shift
    xdotool key --delay 40 ctrl+a BackSpace
    for command in "$@"; do
        # shellcheck disable=SC2086
        xdotool $command
    done
    sleep 0.4
    import -window root "$work/screen.png"
    convert "$work/screen.png" \
        -crop "${echo_label[2]}x${echo_label[3]}+$((left + echo_label[0]))+$((top + echo_label[1]))" \
        +repage "$work/$file.png"
}
same() { [ "$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1)" = 0 ]; }

type_into_c1 point "type --delay 40 4.7"
type_into_c1 four "type --delay 40 4"
same point four && fail "the echo of 4.7 looks like that of 4"
type_into_c1 comma "type --delay 40 4,7"
same comma point || fail "4,7 typed with the comma key does not give 4.7"
for key in KP_Decimal KP_Separator; do
    type_into_c1 "$key" "type --delay 40 4" "key --delay 40 $key" "type --delay 40 7"
    same "$key" point || fail "4, $key, 7 does not give 4.7"
done
echo "the comma key and the keypad's decimal key type the point under a German layout"
