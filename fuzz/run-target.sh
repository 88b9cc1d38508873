#!/usr/bin/env bash
# One libFuzzer target of `make fuzz` for SECONDS on its seeds, as the
# Makefile runs several side by side: new inputs go to BUILD/fuzz/found/,
# a finding to BUILD/fuzz/artifacts/, the output to BUILD/fuzz/logs/ and,
# when the run fails, to standard output as well.
#
#   fuzz/run-target.sh TARGET SECONDS BUILD
set -uo pipefail

target=$1 seconds=$2 build=$3
mkdir -p "$build/fuzz/found/$target" "$build/fuzz/artifacts" "$build/fuzz/logs"
log=$build/fuzz/logs/$target.log
dict=()
[ -f "fuzz/dict/$target.dict" ] && dict=(-dict="fuzz/dict/$target.dict")
supp=
[ -f "fuzz/$target.supp" ] && supp=suppressions=fuzz/$target.supp
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=$supp UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "./$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=0 \
    -artifact_prefix="$build/fuzz/artifacts/$target-" "${dict[@]}" \
    "$build/fuzz/found/$target" "fuzz/corpus/$target" >"$log" 2>&1
status=$?
if [ $status -ne 0 ]; then
    cat "$log"
    echo "fuzzing $target: FAILED (exit $status), output in $log"
    exit 1
fi
echo "fuzzing $target for $seconds s: $(grep -E '^Done [0-9]+ runs' "$log" | tail -n 1)"
