#!/usr/bin/env bash
# Runs the fuzz targets of a fuzzing build side by side, each for the given number of seconds, from
# the committed seeds in fuzz/corpus/<target>. New inputs go to <build>/corpus/<target>, crash
# inputs to <build>/artifacts/; each target's output is in <build>/fuzz-<target>.log.
#   fuzz/run.sh <build dir> <seconds per target> [workers per target]
# Exits non-zero when any target found a fault, after printing its report.
set -uo pipefail
build="$1"
seconds="$2"
workers="${3:-1}"
here="$(cd "$(dirname "$0")" && pwd)"

declare -A options=(
    [midi]="-max_len=4096"
    [state]="-max_len=128 -dict=$here/state.dict"
)

pids=()
for target in midi state; do
    corpus="$build/corpus/$target"
    mkdir -p "$corpus" "$build/artifacts"
    # Reports are fatal; leaks are checked by the ASan tests, not per input.
    fork=""
    [ "$workers" -gt 1 ] && fork="-fork=$workers -ignore_crashes=0"
    ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$build/fuzz/veln_fuzz_$target" ${options[$target]} $fork -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" \
        "$corpus" "$here/corpus/$target" > "$build/fuzz-$target.log" 2>&1 &
    pids+=($!)
done

status=0
i=0
for target in midi state; do
    if wait "${pids[$i]}"; then
        # One process prints its final count; with workers, the last progress line has the total.
        runs=$(grep -h "stat::number_of_executed_units" "$build/fuzz-$target.log" | awk '{s += $2} END {print s + 0}')
        [ "$runs" -eq 0 ] && runs=$(grep -ho "^#[0-9]*:" "$build/fuzz-$target.log" | tail -n 1 | tr -dc 0-9)
        echo "fuzz $target: ${runs:-?} runs in $seconds s, no fault ($(ls "$build/corpus/$target" | wc -l) inputs in the working corpus)"
    else
        echo "fuzz $target: FAULT, see $build/fuzz-$target.log:"
        grep -A40 -m1 "ERROR\|FuzzRenderer:\|runtime error\|deadly signal\|timeout" "$build/fuzz-$target.log" | head -n 60
        status=1
    fi
    i=$((i + 1))
done
exit $status
