#!/bin/sh
# Runs schematic_benchmark once per device pixel ratio, which Qt fixes when the application
# starts: 1, 1.5 and 2 unless other ratios are given.
#
#   bench/schematic_ratios.sh [BENCHMARK] [RATIO...]
#
# BENCHMARK defaults to build/bench/bench/schematic_benchmark (cmake --workflow --preset bench).
set -eu
benchmark=${1:-build/bench/bench/schematic_benchmark}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] || set -- 1 1.5 2
for ratio in "$@"; do
    QT_SCALE_FACTOR=$ratio "$benchmark" --benchmark_color=false
done
