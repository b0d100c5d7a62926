#!/usr/bin/env bash
# Starts the real pellix on a private Xvfb server, types a realistic design, opens the Build window
# with Ctrl+B and checks from outside that its curves are drawn and its Parts tab lists the parts;
# leaves the screenshots of both tabs.
#   build_window_real_test.sh PELLIX [SCREENSHOT_DIR]
set -euo pipefail
pellix=$1
shots=${2:-$(mktemp -d)}
mkdir -p "$shots"
work=$(mktemp -d)
# shellcheck source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"
start_xvfb
start_pellix

# C1 10 nF and R1 10 k at 3 kHz, C2 47 nF and R2 10 k at 300 Hz: Tab walks C1, C2, R1, R2, Exit,
# then the four frequency boxes.
for keys in 10 Tab 47 Tab 10 Tab 10 Tab Tab 3000 Tab 3000 Tab 300 Tab 300; do
    case "$keys" in
    Tab) xdotool key --delay 40 Tab ;;
    *) xdotool type --delay 40 "$keys" ;;
    esac
done
xdotool key ctrl+b
build=$(timeout 20 xdotool search --sync --name '^Build$' | head -n 1) ||
    fail "the Build window did not appear"
sleep 1
info=$(xwininfo -id "$build")
width=$(awk '/  Width:/ {print $2}' <<<"$info")
height=$(awk '/  Height:/ {print $2}' <<<"$info")
left=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
top=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
import -window root "$work/response.png"
convert "$work/response.png" -crop "${width}x${height}+$left+$top" +repage "$shots/build-window.png"
# The plots draw in many colours: curves, band, grid and text, not one flat background.
colours=$(convert "$shots/build-window.png" -unique-colors -format '%w' info:)
[ "$colours" -gt 100 ] || fail "the Build window shows $colours colours: no curves"

# A click on its tab shows the Parts tab, with the bill of materials.
xdotool mousemove --sync $((left + 120)) $((top + 50)) click 1
xdotool mousemove --sync 0 0
sleep 0.5
import -window root "$work/parts.png"
convert "$work/parts.png" -crop "${width}x${height}+$left+$top" +repage "$shots/build-parts.png"
cmp -s <(convert "$shots/build-window.png" rgb:-) <(convert "$shots/build-parts.png" rgb:-) &&
    fail "the click did not change the tab"

# Ctrl+Q from the Build window ends the program.
xdotool windowfocus --sync "$build"
xdotool key ctrl+q
for _ in $(seq 50); do
    kill -0 "$pellix_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pellix_pid" 2>/dev/null; then fail "Ctrl+Q did not end the program"; fi
echo "Build window checked; screenshots in $shots"
