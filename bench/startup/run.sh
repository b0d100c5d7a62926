#!/usr/bin/env bash
# Start-up speed and footprint of the real pellix, beside an empty Qt 6 window, a Qt window with
# one label, speedcrunch and xcalc, all on a private Xvfb server. See README.md beside this file.
#   bench/startup/run.sh [RUNS] [PELLIX]
# RUNS (default 10) rounds are measured after one warm-up round; PELLIX defaults to the release
# build, which is built or brought up to date first.
# STARTUP_SETTLE_MS (default 300): how long a drawn window is left alone before the click and
#   before its memory is read.
# STARTUP_ENV: extra VAR=value words for every program, e.g. "XDG_CURRENT_DESKTOP=GNOME".
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
runs=${1:-10}
pellix=${2:-}
settle=${STARTUP_SETTLE_MS:-300}
read -r -a extra_env <<<"${STARTUP_ENV:-}"
[[ $runs =~ ^[1-9][0-9]*$ ]] || {
    echo "usage: $0 [RUNS] [PELLIX]" >&2
    exit 2
}

# What the bench needs from Debian: as root it installs what is missing, as anyone else it
# names the packages.
packages=(xvfb x11-apps speedcrunch dbus-daemon gcc g++ pkg-config libx11-dev libxtst-dev
    libxdamage-dev qt6-base-dev)
missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages: ${missing[*]}" >&2
        echo "Install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y "${missing[@]}" || { apt-get update && apt-get install -y "${missing[@]}"; }
fi

if [ -z "$pellix" ]; then
    build_log=$(mktemp)
    if [ -f "$repo/build/release/build.ninja" ]; then
        build=(cmake --build "$repo/build/release" --target pellix)
    else
        build=(cmake --workflow --preset release)
    fi
    (cd "$repo" && "${build[@]}") >"$build_log" 2>&1 || {
        cat "$build_log" >&2
        rm -f "$build_log"
        exit 1
    }
    rm -f "$build_log"
    pellix=$repo/build/release/ui/pellix
fi
[ -x "$pellix" ] || {
    echo "not an executable: $pellix" >&2
    exit 1
}
pellix=$(cd "$(dirname "$pellix")" && pwd)/$(basename "$pellix")

# shellcheck source=bench/xvfb_session.sh
source "$here/../xvfb_session.sh"

# shellcheck disable=SC2046 # pkg-config's flags are meant to split
gcc -O2 -o "$work/mapwait" "$here/mapwait.c" $(pkg-config --cflags --libs x11 xtst xdamage)
# shellcheck disable=SC2046
g++ -O2 -fPIC -std=c++17 -o "$work/empty_window" "$here/empty_window.cpp" \
    $(pkg-config --cflags --libs Qt6Widgets)

start_session 1024x768 "${extra_env[@]}"

# The programs: name, title of the window to wait for, command. Pellix's Open Schematic button
# is at 232,360 and 129 by 65 pixels in the main window, so the click goes to its centre.
names=(pellix "empty Qt" "Qt label" speedcrunch xcalc)
titles=("Pellix v5.0" "Empty Qt" "Qt label" SpeedCrunch Calculator)
measure() { # index of the program
    local options=(-w "$settle" -o "$work/program.log")
    case $1 in
    0) "$work/mapwait" "${options[@]}" -c 296,392 -s Schematic "${titles[0]}" -- \
        "${environment[@]}" "$pellix" ;;
    1) "$work/mapwait" "${options[@]}" "${titles[1]}" -- "${environment[@]}" "$work/empty_window" ;;
    2) "$work/mapwait" "${options[@]}" "${titles[2]}" -- "${environment[@]}" "$work/empty_window" \
        "Sample text 0123456789" ;;
    3) "$work/mapwait" "${options[@]}" "${titles[3]}" -- "${environment[@]}" speedcrunch ;;
    4) "$work/mapwait" "${options[@]}" "${titles[4]}" -- "${environment[@]}" xcalc ;;
    esac
}

echo "pellix: $pellix"
echo "$runs runs after a warm-up run, on Xvfb 1024x768x24 with a private session bus;" \
    "settle $settle ms; $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg)"
results=$work/results
: >"$results"
count=${#names[@]}
for round in $(seq 0 "$runs"); do
    # Each round starts with the next program, so that none is always first or last.
    for offset in $(seq 0 $((count - 1))); do
        index=$(((round + offset) % count))
        if ! line=$(measure "$index"); then
            echo "${names[$index]}: no measurement in round $round; its output:" >&2
            cat "$work/program.log" >&2
            exit 1
        fi
        [ "$round" -eq 0 ] && continue
        for pair in $line; do
            echo "$index ${pair%%=*} ${pair#*=}" >>"$results"
        done
    done
    [ "$round" -eq 0 ] && printf 'warm-up done; measuring' || printf ' %d' "$round"
done
echo

# Median, minimum and maximum of one program's values of one key, and the 95 % confidence
# interval of the median from the order statistics (ranks n/2 -+ 0.98 sqrt(n), clamped to the
# sample; with few runs it widens to the whole range).
stats() { # index key
    awk -v p="$1" -v k="$2" '$1 == p && $2 == k { v[n++] = $3 + 0 }
        END {
            for (i = 1; i < n; i++) {
                t = v[i]
                for (j = i - 1; j >= 0 && v[j] > t; j--) v[j + 1] = v[j]
                v[j + 1] = t
            }
            m = n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2
            low = int(n / 2 - 0.98 * sqrt(n))
            high = int(n / 2 + 0.98 * sqrt(n) + 0.999999)
            if (low < 0) low = 0
            if (high > n - 1) high = n - 1
            printf "%.2f %.2f %.2f %.2f %.2f\n", m, v[0], v[n - 1], v[low], v[high]
        }' "$results"
}
declare -A median minimum maximum low high
for index in $(seq 0 $((count - 1))); do
    keys=(mapped drawn hwm cpu faults)
    [ "$index" -eq 0 ] && keys+=(click_mapped click_drawn hwm_main)
    for key in "${keys[@]}"; do
        read -r "median[$index.$key]" "minimum[$index.$key]" "maximum[$index.$key]" \
            "low[$index.$key]" "high[$index.$key]" < <(stats "$index" "$key")
    done
done
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
at_most() { awk -v a="$1" -v b="$2" 'BEGIN { print (a <= b ? "met" : "NOT met") }'; }

echo
printf '%-12s %-22s %-22s %-13s %-8s %s\n' program "mapped ms" "drawn ms" "peak RSS MiB" "CPU ms" \
    "page faults"
printf '%-12s %-22s %-22s %-13s %-8s %s\n' "" "median (min-max)" "median (min-max)" max median median
for index in $(seq 0 $((count - 1))); do
    printf '%-12s %-22s %-22s %-13s %-8.0f %.0f\n' "${names[$index]}" \
        "$(printf '%.1f (%.1f-%.1f)' "${median[$index.mapped]}" "${minimum[$index.mapped]}" "${maximum[$index.mapped]}")" \
        "$(printf '%.1f (%.1f-%.1f)' "${median[$index.drawn]}" "${minimum[$index.drawn]}" "${maximum[$index.drawn]}")" \
        "$(mib "${maximum[$index.hwm]}")" "${median[$index.cpu]}" "${median[$index.faults]}"
done
echo "(pellix's peak RSS is with the schematic open; with the main window alone it is" \
    "$(mib "${maximum[0.hwm_main]}") MiB)"
printf '\nOpen Schematic clicked -> "Schematic" mapped: %.1f ms median (%.1f-%.1f), drawn: %.1f ms (%.1f-%.1f)\n' \
    "${median[0.click_mapped]}" "${minimum[0.click_mapped]}" "${maximum[0.click_mapped]}" \
    "${median[0.click_drawn]}" "${minimum[0.click_drawn]}" "${maximum[0.click_drawn]}"

echo
echo "pellix / other, medians:  mapped  drawn"
for index in 1 2 3 4; do
    printf '  %-22s %6s %6s\n' "pellix / ${names[$index]}" \
        "$(ratio "${median[0.mapped]}" "${median[$index.mapped]}")" \
        "$(ratio "${median[0.drawn]}" "${median[$index.drawn]}")"
done

echo
echo "medians with their 95 % confidence intervals, ms:  mapped  drawn"
for index in 0 2; do
    printf '  %-12s %-24s %s\n' "${names[$index]}" \
        "$(printf '%.1f (%.1f-%.1f)' "${median[$index.mapped]}" "${low[$index.mapped]}" "${high[$index.mapped]}")" \
        "$(printf '%.1f (%.1f-%.1f)' "${median[$index.drawn]}" "${low[$index.drawn]}" "${high[$index.drawn]}")"
done

empty_ratio=$(ratio "${median[0.mapped]}" "${median[1.mapped]}")
label_mapped_ratio=$(ratio "${median[0.mapped]}" "${median[2.mapped]}")
label_drawn_ratio=$(ratio "${median[0.drawn]}" "${median[2.drawn]}")
speedcrunch_ratio=$(ratio "${median[0.mapped]}" "${median[3.mapped]}")
peak=$(mib "${maximum[0.hwm]}")
echo
echo "Goals (times: medians; memory: the highest peak of all runs):"
printf '  %-48s %-10s %s\n' "main window mapped <= 1.25 x empty Qt" "$empty_ratio" \
    "$(at_most "$empty_ratio" 1.25)"
printf '  %-48s %-10s %s\n' "main window mapped <= 1.00 x Qt label" "$label_mapped_ratio" \
    "$(at_most "$label_mapped_ratio" 1.00)"
printf '  %-48s %-10s %s\n' "main window drawn <= 1.00 x Qt label" "$label_drawn_ratio" \
    "$(at_most "$label_drawn_ratio" 1.00)"
printf '  %-48s %-10s %s\n' "main window mapped <= 0.35 x speedcrunch" "$speedcrunch_ratio" \
    "$(at_most "$speedcrunch_ratio" 0.35)"
printf '  %-48s %-10s %s (slowest %.1f ms)\n' "schematic mapped <= 20 ms after the click" \
    "$(printf '%.1f ms' "${median[0.click_mapped]}")" "$(at_most "${median[0.click_mapped]}" 20)" \
    "${maximum[0.click_mapped]}"
printf '  %-48s %-10s %s\n' "peak resident memory <= 35 MiB" "$peak MiB" "$(at_most "$peak" 35)"
