#!/usr/bin/env bash
# Starts the real pellix on a private Xvfb server, types into it and clicks it with xdotool, and
# checks from outside what a user would see: titles, client sizes, results drawn after typing,
# the schematic window, and that Exit ends the program.
#   real_window_test.sh PELLIX [SCREENSHOT_DIR]
set -euo pipefail
pellix=$1
shots=${2:-$(mktemp -d)}
mkdir -p "$shots"
work=$(mktemp -d)
# shellcheck source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb
start_pellix

[ "$(xdotool getwindowname "$window")" = "Pellix v5.0" ] || fail "wrong title"
# Reads a window's client geometry into width, height, left and top.
geometry_of() {
    local info
    info=$(xwininfo -id "$1")
    width=$(awk '/  Width:/ {print $2}' <<<"$info")
    height=$(awk '/  Height:/ {print $2}' <<<"$info")
    left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
}
geometry_of "$window"
[ "$width" = 595 ] && [ "$height" = 519 ] || fail "client area is ${width}x${height}, not 595x519"
main_left=$left
main_top=$top

# Distinct colours inside a control (x, y, width, height relative to the client area), its
# one-pixel border left out.
colours_in() {
    convert "$1" -crop "$(($4 - 2))x$(($5 - 2))+$((left + $2 + 1))+$((top + $3 + 1))" +repage \
        -unique-colors -format '%w' info:
}
ra1=(488 32 97 20)

import -window root "$work/before.png"
[ "$(colours_in "$work/before.png" "${ra1[@]}")" = 1 ] || fail "Ra1 is not blank at start"

# Focus starts in C1 and Tab walks C1, C2, R1, R2, Exit, then the four frequency boxes.
xdotool windowfocus --sync "$window"
for keys in 10 Tab 4.7 Tab 4.7 Tab 10 Tab Tab 500 Tab 2500 Tab 3000 Tab 500; do
    case "$keys" in
    Tab) xdotool key --delay 40 Tab ;;
    *) xdotool type --delay 40 "$keys" ;;
    esac
done
sleep 0.5
import -window root "$work/after.png"
[ "$(colours_in "$work/after.png" "${ra1[@]}")" -gt 1 ] || fail "Ra1 shows nothing after typing"

convert "$work/after.png" -crop "595x519+$left+$top" +repage "$shots/main-window.png"
echo "main window checked; screenshot in $shots/main-window.png"

# Resting the pointer on Rb1's value opens its tooltip with the standard parts, to the right of
# the pointer and out past the window's right edge.
beside=(600 40 300 150) # x y width height, relative to the main window, right of its client area
region() { convert "$1" -crop "$4x$5+$((main_left + $2))+$((main_top + $3))" +repage -format '%#' info:; }
plain=$(region "$work/after.png" "${beside[@]}")
xdotool mousemove --sync $((main_left + 536)) $((main_top + 66))
sleep 1.5
import -window root "$work/tooltip.png"
[ "$(region "$work/tooltip.png" "${beside[@]}")" != "$plain" ] || fail "no tooltip on Rb1"
convert "$work/tooltip.png" -crop "$((screen_width - main_left))x519+$main_left+$main_top" +repage \
    "$shots/main-window-tooltip.png"
xdotool mousemove --sync 0 0
sleep 0.5
echo "tooltip checked; screenshot in $shots/main-window-tooltip.png"

# Open Schematic, twice: one schematic window, 401 by 495.
click_at() { # x y, relative to the main window's client area
    xdotool mousemove --sync $((main_left + $1)) $((main_top + $2)) click 1
}
click_at 296 392
schematic=$(timeout 20 xdotool search --sync --name '^Schematic$' | head -n 1) ||
    fail "the schematic window did not appear"
sleep 0.3
xdotool mousemove --sync 0 0
click_at 296 392
sleep 0.5
[ "$(xdotool search --name '^Schematic$' | wc -l)" = 1 ] || fail "more than one schematic window"
geometry_of "$schematic"
[ "$width" = 401 ] && [ "$height" = 495 ] || fail "schematic is ${width}x${height}, not 401x495"
import -window root "$work/both.png"
convert "$work/both.png" -crop "401x495+$left+$top" +repage "$shots/schematic-window.png"
# Teal along the right and bottom edges, the picture's white inside.
edge=$(convert "$shots/schematic-window.png" -format '%[hex:p{400,200}] %[hex:p{200,494}] %[hex:p{2,2}]' info:)
[ "$edge" = "008080 008080 FFFFFF" ] || fail "schematic edges are $edge"
right=$((left + width))
bottom=$((top + height))
convert "$work/both.png" -crop "$((right > main_left + 595 ? right - main_left : 595))x$((bottom > main_top + 519 ? bottom - main_top : 519))+$main_left+$main_top" \
    +repage "$shots/both-windows.png"

# Exit ends the program, schematic window and all.
click_at 40 472 # the left end of Exit, clear of the schematic window over it
for _ in $(seq 50); do
    kill -0 "$pellix_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pellix_pid" 2>/dev/null; then fail "Exit did not end the program"; fi
wait "$pellix_pid" || fail "pellix exited with an error"
echo "schematic window and Exit checked; screenshots in $shots"
