#!/usr/bin/env bash
# Starts the real pellix under a dark GTK scheme (Adwaita:dark) on a private Xvfb server and
# measures, from the screenshot's pixels, how far each caption's text stands from its light teal
# background: at least 4.5:1; then opens the Build window and measures how far the indicators of
# its radio buttons and its unticked check boxes, the Drivers tab's too, stand from what is around
# them: at least 3:1.
#   dark_scheme_test.sh PELLIX [SCREENSHOT_DIR]
set -euo pipefail
pellix=$1
shots=${2:-$(mktemp -d)}
mkdir -p "$shots"
work=$(mktemp -d)
# shellcheck source=xvfb_session.sh
source "$(dirname "$0")/xvfb_session.sh"

export QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
start_xvfb
start_pellix
xdotool type --delay 40 10
xdotool key --delay 40 Tab Tab Tab Tab Tab
xdotool type --delay 40 500
sleep 0.5
shoot "$shots/main-window-dark.png"

# The contrast between the caption's background and the text pixel farthest from it in
# luminance, over a control's rectangle (x y width height in the client area).
contrast_in() {
    convert "$shots/main-window-dark.png" -crop "$3x$4+$1+$2" +repage -depth 8 txt:- |
        awk 'NR > 1 {
            split($0, field, "[()]")
            split(field[2], rgb, ",")
            l = 0
            for (i = 1; i <= 3; i++) {
                c = rgb[i] / 255
                c = c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4
                l += (i == 1 ? 0.2126 : i == 2 ? 0.7152 : 0.0722) * c
            }
            if (rgb[1] == 0 && rgb[2] == 192 && rgb[3] == 192) { background = l; next }
            text[NR] = l
        }
        END {
            best = 1
            for (n in text) {
                hi = text[n] > background ? text[n] : background
                lo = text[n] > background ? background : text[n]
                r = (hi + 0.05) / (lo + 0.05)
                if (r > best) best = r
            }
            printf "%.2f\n", best
        }'
}

# Box captions and row captions, left and right columns.
for caption in "Etiquette47 8 144 89 25" "Etiquette50 200 232 89 25" "Etiquette1 8 304 145 25" \
    "Etiquette28 8 400 145 25" "Etiquette2 392 8 91 20" "Etiquette3 392 32 91 20" \
    "Etiquette27 392 488 91 20"; do
    read -r name x y w h <<<"$caption"
    ratio=$(contrast_in "$x" "$y" "$w" "$h")
    echo "$name: text at $ratio:1 on 0,192,192"
    awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' || fail "$name reads at only $ratio:1"
done
echo "captions readable under Adwaita:dark; screenshot in $shots/main-window-dark.png"

# The Build window opens at the top left, over the main window.
xdotool key ctrl+b
build=$(timeout 20 xdotool search --sync --name '^Build$' | head -n 1) ||
    fail "the Build window did not appear"
sleep 1
import -window root "$work/screen.png"
convert "$work/screen.png" -crop "820x720+0+0" +repage "$shots/build-window-dark.png"

# The contrast between the colour at a point next to an indicator (x y) and the pixel of the
# indicator's square (x y size) farthest from it in luminance.
# The picture measured is $picture.
indicator_contrast() {
    local background
    background=$(convert "$picture" -format "%[pixel:p{$1,$2}]" info:)
    convert "$picture" -crop "$5x$5+$3+$4" +repage -depth 8 txt:- |
        awk -v bg="$background" 'function lum(r, g, b,   i, c, l, v) {
                v[1] = r; v[2] = g; v[3] = b; l = 0
                for (i = 1; i <= 3; i++) {
                    c = v[i] / 255
                    c = c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4
                    l += (i == 1 ? 0.2126 : i == 2 ? 0.7152 : 0.0722) * c
                }
                return l
            }
            BEGIN {
                split(bg, f, "[(),]")
                back = lum(f[2], f[3], f[4])
            }
            NR > 1 {
                split($0, field, "[()]")
                split(field[2], rgb, ",")
                l = lum(rgb[1], rgb[2], rgb[3])
                hi = l > back ? l : back
                lo = l > back ? back : l
                r = (hi + 0.05) / (lo + 0.05)
                if (r > best) best = r
            }
            END { printf "%.2f\n", best }'
}

# The Drivers tab, a click on its tab away, with each way's unticked Invert and Minimum phase.
xdotool mousemove --sync 190 52 click 1
xdotool mousemove --sync $((screen_width - 1)) 700
sleep 0.5
import -window root "$work/screen.png"
convert "$work/screen.png" -crop "820x720+0+0" +repage "$shots/build-drivers-dark.png"

# Picture, name, a point beside the indicator, and the indicator's square.
for indicator in "build-window Coarse 334 10 322 14 16" \
    "build-window Group-delay 606 633 616 623 20" "build-drivers Invert 497 126 500 117 17" \
    "build-drivers Minimum-phase 567 126 570 117 17"; do
    read -r shot name bx by x y size <<<"$indicator"
    picture="$shots/$shot-dark.png"
    ratio=$(indicator_contrast "$bx" "$by" "$x" "$y" "$size")
    echo "$name indicator at $ratio:1"
    awk -v r="$ratio" 'BEGIN { exit !(r >= 3) }' || fail "the $name indicator stands only $ratio:1"
done
echo "the Build window's indicators show under Adwaita:dark; screenshots in" \
    "$shots/build-window-dark.png" and "$shots/build-drivers-dark.png"
