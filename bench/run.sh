#!/usr/bin/env bash
# Builds the program and its benchmarks (Release) and prints medians over
# repeated runs: every Google Benchmark program in bench/, then the time from
# exec to the first frame visible under a private Xvfb server.
#
#   bench/run.sh            # build into build/
#   BUILD_DIR=/tmp/b bench/run.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
repetitions="${BENCH_REPETITIONS:-10}"
first_frame_runs="${FIRST_FRAME_RUNS:-15}"

log="$(mktemp)"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGELMOR_BUILD_BENCH=ON -DGELMOR_BUILD_TESTS=OFF &&
       cmake --build "$build" -j "$(nproc)"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
fi
rm -f "$log"

echo "== Google Benchmark programs (median of $repetitions repetitions)"
for program in "$build"/bench/*_bench; do
    [ -x "$program" ] || continue
    echo "-- $(basename "$program")"
    "$program" --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
               --benchmark_display_aggregates_only=true 2>/dev/null | grep -E '_median|^Run on|CPU' || true
done

echo "== exec to first frame visible under Xvfb"
if [ ! -x "$build/bench/first_frame_probe" ] || ! command -v Xvfb >/dev/null; then
    echo "skipped: needs Xvfb and the X11 headers (libx11-dev)"
    exit 0
fi
work="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" DISPLAY=":$(head -n1 "$work/display")" QT_QPA_PLATFORM=xcb \
    "$build/bench/first_frame_probe" "$build/gelmor" "$first_frame_runs"
