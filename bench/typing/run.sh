#!/usr/bin/env bash
# What a user feels while typing: the real pellix on a private Xvfb server, keys sent through
# XTEST, timed to the first update of the main window and to the Build window fully redrawn, with
# the Build window closed, open, and open in its Acoustic view with three drivers loaded. See
# README.md beside this file.
#   bench/typing/run.sh [ROUNDS] [KEYS] [PELLIX...]
# ROUNDS (default 5) rounds after one warm-up round; each round starts every program once in each
# case, and times KEYS (default 100) keys in each. Several PELLIX builds are measured in the same
# rounds, each round starting with the next; the default is the release build, built or brought
# up to date first.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/../.." && pwd)
rounds=${1:-5}
keys=${2:-100}
shift $(($# < 2 ? $# : 2))
programs=("$@")
[[ $rounds =~ ^[1-9][0-9]*$ && $keys =~ ^[1-9][0-9]*$ ]] || {
    echo "usage: $0 [ROUNDS] [KEYS] [PELLIX...]" >&2
    exit 2
}

packages=(xvfb dbus-daemon gcc pkg-config libx11-dev libxtst-dev libxdamage-dev)
missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi

if [ ${#programs[@]} -eq 0 ]; then
    if [ -f "$repo/build/release/build.ninja" ]; then
        (cd "$repo" && cmake --build build/release --target pellix) >/dev/null
    else
        (cd "$repo" && cmake --workflow --preset release) >/dev/null
    fi
    programs=("$repo/build/release/ui/pellix")
fi
for i in "${!programs[@]}"; do
    [ -x "${programs[$i]}" ] || {
        echo "not an executable: ${programs[$i]}" >&2
        exit 1
    }
    programs[i]=$(cd "$(dirname "${programs[$i]}")" && pwd)/$(basename "${programs[$i]}")
done

# shellcheck source=bench/xvfb_session.sh
source "$here/../xvfb_session.sh"

# The design file of the Acoustic case: the tests' three modelled drivers, empty boxes.
if [ ! -f "$repo/build/bench/build.ninja" ]; then
    (cd "$repo" && cmake --preset bench) >/dev/null
fi
(cd "$repo" && cmake --build build/bench --target three_drivers) >/dev/null
drivers=$work/three-drivers.pellix
"$repo/build/bench/bench/three_drivers" >"$drivers"

# shellcheck disable=SC2046 # pkg-config's flags are meant to split
gcc -O2 -o "$work/keytime" "$here/keytime.c" $(pkg-config --cflags --libs x11 xtst xdamage)

start_session 1600x1024

echo "$rounds rounds after a warm-up round, $keys keys per program and case, on Xvfb" \
    "1600x1024x24; $(nproc) CPUs, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for i in "${!programs[@]}"; do echo "  program $i: ${programs[$i]}"; done
results=$work/results
: >"$results"
# The cases: 0 the Build window closed, 1 open, 2 open in its Acoustic view with the drivers.
names=(closed open acoustic)
kinds=${#names[@]}
cases=$((${#programs[@]} * kinds))
for round in $(seq 0 "$rounds"); do
    for offset in $(seq 0 $((cases - 1))); do
        index=$(((round + offset) % cases))
        program=$((index / kinds))
        build=$((index % kinds))
        options=(-n "$keys")
        arguments=()
        case $build in
        1) options+=(-b) ;;
        2)
            options+=(-a)
            arguments=("$drivers")
            ;;
        esac
        output=$("$work/keytime" "${options[@]}" -- "${environment[@]}" \
            "${programs[$program]}" "${arguments[@]}") || {
            echo "program $program, ${names[$build]}: no measurement in round $round" >&2
            exit 1
        }
        [ "$round" -eq 0 ] && continue
        awk -v p="$program" -v b="$build" '{
            for (i = 1; i <= NF; i++) {
                split($i, pair, "=")
                print p, b, pair[1], pair[2]
            }
        }' <<<"$output" >>"$results"
    done
    [ "$round" -eq 0 ] && printf 'warm-up done; measuring' || printf ' %d' "$round"
done
echo

# Median, 95th percentile and worst of one program's values of one key in one case.
stats() { # program build key
    awk -v p="$1" -v b="$2" -v k="$3" '$1 == p && $2 == b && $3 == k { v[n++] = $4 + 0 }
        END {
            if (n == 0) { print "-"; exit }
            for (i = 1; i < n; i++) {
                t = v[i]
                for (j = i - 1; j >= 0 && v[j] > t; j--) v[j + 1] = v[j]
                v[j + 1] = t
            }
            m = n % 2 ? v[(n - 1) / 2] : (v[n / 2 - 1] + v[n / 2]) / 2
            q = v[int(0.95 * (n - 1) + 0.5)]
            printf "%.2f / %.2f / %.2f", m, q, v[n - 1]
        }' "$results"
}
echo
printf '%-8s %-14s %-26s %-26s %s\n' program "Build window" "key -> main window ms" \
    "key -> Build redrawn ms" "CPU per key ms"
printf '%-8s %-14s %-26s %-26s %s\n' "" "" "median / p95 / worst" "median / p95 / worst" median
for program in "${!programs[@]}"; do
    for build in $(seq 0 $((kinds - 1))); do
        printf '%-8s %-14s %-26s %-26s %s\n' "$program" "${names[$build]}" \
            "$(stats "$program" "$build" main)" \
            "$([ "$build" -ge 1 ] && stats "$program" "$build" build || echo -)" \
            "$(stats "$program" "$build" cpu_per_key | cut -d' ' -f1)"
    done
done
