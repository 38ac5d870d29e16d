#!/usr/bin/env bash
# Fuzzes the window-table reader for a given time.
#
#   tools/fuzz/fuzz_window_table.sh [seconds] [jobs]
#
# Builds the libFuzzer target in build-fuzz (clang, AddressSanitizer,
# UndefinedBehaviorSanitizer), seeds a working corpus from the saved one and
# from the real window table of the normal build, and runs for the given time
# (60 s by default) on the given number of processes (1 by default). New
# interesting inputs stay in build-fuzz/corpus; an input that breaks the
# reader is left in build-fuzz/findings and makes the script fail: add it to
# tests/reliability/corpus/regressions once it is fixed.
set -euo pipefail
seconds="${1:-60}"
jobs="${2:-1}"
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${root}/build-fuzz"

cmake -S "$root" -B "$build" -C "$root/tools/fuzz/fuzz_build.cmake" >/dev/null
cmake --build "$build" --target fuzz_window_table gelmor_window_table_bin -j "$(nproc)" >/dev/null

work="${build}/corpus"
findings="${build}/findings"
mkdir -p "$work" "$findings"
cp -n "$root"/tests/reliability/corpus/*/* "$work"/
cp -n "$build/gelmor_window_table.bin" "$work/real_window_table.bin"
# With more than one job, libFuzzer writes one log per job; they are kept
# beside the findings.
parallel=()
[ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
cd "$findings"
# Inputs are capped at 64 KiB: long ones slow every run down. The fuzzer
# mutates the real table's first 64 KiB (entry, header, the small records and
# a picture); the replay test reads it whole.
status=0
"$build/tests/reliability/fuzz_window_table" "$work" \
    -dict="$root/tools/fuzz/window_table.dict" \
    -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
    -use_value_profile=1 -print_final_stats=1 \
    "${parallel[@]}" -artifact_prefix="$findings/" || status=$?
if [ "$jobs" -gt 1 ]; then
    cat "$findings"/fuzz-*.log 2>/dev/null | grep -aE '^(stat::|#[0-9]+ +DONE)' || true
fi
if ls "$findings"/crash-* "$findings"/leak-* "$findings"/timeout-* "$findings"/oom-* >/dev/null 2>&1; then
    echo "fuzz_window_table: inputs that break the reader are in $findings" >&2
    exit 1
fi
exit "$status"
