#!/usr/bin/env bash
# Builds the fuzz targets with clang under ASan+UBSan, runs every target once over its seed corpus
# (a regression test: seconds), then fuzzes the targets for a bounded time, split evenly among them.
#   tools/fuzz.sh [seconds] [target...]   (60 seconds and every target by default)
#   tools/fuzz.sh 1200 frd_fuzzer         (one target for twenty minutes)
# Each fuzz run starts from a copy of the target's seeds in fuzz/corpus/<target>, with
# fuzz/<target>.dict when there is one; a crash leaves its input in the working directory.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
all_targets=(section_fuzzer frd_fuzzer design_file_fuzzer pipeline_fuzzer)
[[ $# -gt 0 ]] && targets=("$@") || targets=("${all_targets[@]}")
cmake --workflow --preset fuzz
bin=build/fuzz/fuzz

# The longest input each target is given, and the longest one input may take (seconds).
options() {
    case $1 in
    section_fuzzer) echo "-max_len=4096 -timeout=2" ;;
    frd_fuzzer) echo "-max_len=8192 -timeout=1" ;;
    design_file_fuzzer) echo "-max_len=16384 -timeout=2" ;;
    pipeline_fuzzer) echo "-max_len=2048 -timeout=2" ;;
    *) echo "unknown fuzz target: $1" >&2; return 1 ;;
    esac
}

for target in "${targets[@]}"; do
    echo "== $target: the seed corpus"
    # shellcheck disable=SC2046
    "$bin/$target" $(options "$target") fuzz/corpus/"$target"/*
done

share=$((seconds / ${#targets[@]}))
((share > 0)) || share=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
    echo "== $target: fuzzing for $share s"
    mkdir -p "$work/$target"
    cp fuzz/corpus/"$target"/* "$work/$target"/
    dict=()
    [[ -f fuzz/$target.dict ]] && dict=(-dict="fuzz/$target.dict")
    # shellcheck disable=SC2046
    "$bin/$target" $(options "$target") "${dict[@]}" -max_total_time="$share" \
        -print_final_stats=1 "$work/$target"
done
