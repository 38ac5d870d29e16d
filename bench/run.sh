#!/usr/bin/env bash
# The performance figures of the program, side by side with a bare Qt floor
# program, each as min / median / max over repeated runs on a private Xvfb:
#
#   1. exec to the first frame visible (paired runs floor, gelmor, floor ...)
#   2. tick rate over 10 s at 50, 2 and 1 ms, and at 1 ms under a stream of
#      pointer moves (counted by a bench build with a counter on its events)
#   3. CPU (on-CPU time, from /proc) of the real program at 50 ms over 20 s
#      and at 1 ms over 5 s, with the X server's beside it, and the paint
#      rate against the refresh rate
#   4. peak resident size (VmHWM) of the program, with its whole frame block,
#      and of the floor
#   5. cost of one tick of the window's handler (Google Benchmark)
#   6. CPU of the real program at 50 ms on a screen at 200 % (a second Xvfb,
#      QT_SCALE_FACTOR=2), where Qt paints the picture scaled, beside the
#      figure at 100 % from the same runs (shown with the CPU figures of 3)
#
#   bench/run.sh                     # builds into build-bench/, about 9 minutes
#   BUILD_DIR=/tmp/b RUNS=7 PAIRS=15 bench/run.sh
#   bench/run.sh scaled              # figure 6 and the CPU at 100 % only, about 4 minutes
set -euo pipefail
only="${1:-}"  # "scaled": figure 6 and the CPU at 100 % alone
[ -z "$only" ] || [ "$only" = scaled ] || { echo "usage: bench/run.sh [scaled]" >&2; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-bench}"
runs="${RUNS:-5}"      # runs of each tick, CPU and handler figure
pairs="${PAIRS:-21}"   # floor/program pairs for start-up and memory

log="$(mktemp)"
if ! { cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DGELMOR_BUILD_BENCH=ON -DGELMOR_BUILD_TESTS=OFF &&
       cmake --build "$build" -j "$(nproc)"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    exit 1
fi
rm -f "$log"
for tool in first_frame_probe pointer_driver; do
    [ -x "$build/bench/$tool" ] || { echo "needs the X11 headers (libx11-dev) for $tool" >&2; exit 1; }
done
command -v Xvfb >/dev/null || { echo "needs Xvfb" >&2; exit 1; }

work="$(mktemp -d)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
# The 200 % screen, large enough for the window's 2004 x 1286 device pixels.
Xvfb -displayfd 3 -screen 0 2600x1600x24 -nolisten tcp 3>"$work/scaled_display" 2>/dev/null &
scaled_xvfb_pid=$!
cleanup() {
    jobs -p | xargs -r kill 2>/dev/null || true
    kill "$xvfb_pid" "$scaled_xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && [ -s "$work/scaled_display" ] && break; sleep 0.1; done
mkdir -m 700 "$work/runtime"
export DISPLAY=":$(head -n1 "$work/display")" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb
scaled_display=":$(head -n1 "$work/scaled_display")"

title="           Gelmor"
# Window-relative pixels where a pointer move sets 1 ms and 2 ms.
one_ms=(300 300)
two_ms=(950 620)

# min / median / max of the numbers on stdin, with $1 decimals.
stats() {
    sort -g | awk -v d="${1:-1}" '{ a[NR] = $1 }
        END { if (NR == 0) { print "-"; exit }
              m = (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2
              printf "%.*f / %.*f / %.*f", d, a[1], d, m, d, a[NR] }'
}
row() { printf '%-44s %-26s %-22s %s\n' "$@"; }

# On-CPU nanoseconds of a process: the scheduler's own count, summed over its
# live threads. /proc/<pid>/stat counts clock ticks (1/100 s here), which over
# a few seconds cannot tell 1.4 % from 1.6 %; schedstat is exact to the
# nanosecond. The decoding threads have ended long before the window opens.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f", s }'; }

# --- 1 and 4: start-up and peak memory, paired with the floor ---------------
[ -n "$only" ] || "$build/bench/first_frame_probe" "$build/bench/floor_window" "$build/gelmor" "$pairs" >"$work/start"

# --- 2 and 3: tick and paint rates from the counting build ------------------
# tick_run <label> [x y [stream]]: one 10 s count after the interval is set.
tick_run() {
    local label="$1" out="$work/ticks.$1.$RANDOM"
    "$build/bench/pointer_driver" park
    "$build/bench/tick_counting_gelmor" >"$out" 2>/dev/null &
    local pid=$! driver=""
    if [ $# -ge 3 ]; then
        "$build/bench/pointer_driver" "$title" "$2" "$3"
        if [ $# -ge 4 ]; then
            "$build/bench/pointer_driver" "$title" "$2" "$3" 12 500 &
            driver=$!
        fi
    fi
    sleep 12.3
    kill "$pid"; wait "$pid" 2>/dev/null || true
    [ -z "$driver" ] || { kill "$driver" 2>/dev/null || true; wait "$driver" 2>/dev/null || true; }
    # From the first report after 1.5 s to the first one 10 s later.
    awk -v label="$label" '$1 == "refresh" { print "refresh", $2; next }
        $1 >= 1500 && !t0 { t0 = $1; k0 = $2; p0 = $3; next }
        t0 && $1 >= t0 + 10000 { s = ($1 - t0) / 1000
            printf "%s %.2f %.2f\n", label, ($2 - k0) / s, ($3 - p0) / s; exit }' "$out" >>"$work/ticks"
}
for _ in $(seq "$runs"); do
    [ -z "$only" ] || break
    tick_run 50
    tick_run 2 "${two_ms[@]}"
    tick_run 1 "${one_ms[@]}"
    tick_run 1s "${one_ms[@]}" stream
done

# --- 3: CPU of the real program, from outside --------------------------------
# cpu_run <label> <seconds> [x y]: on-CPU time over the window, of the program
# and of Xvfb, as % of one core. The server is DISPLAY's: the one at 100 %
# unless server_pid names another.
cpu_run() {
    local server="${server_pid:-$xvfb_pid}"
    "$build/bench/pointer_driver" park
    "$build/gelmor" >/dev/null 2>&1 &
    local pid=$!
    if [ $# -ge 4 ]; then
        "$build/bench/pointer_driver" "$title" "$3" "$4"
    fi
    sleep 1.5
    local p0 x0 t0 p1 x1 t1
    p0=$(cpu_ns "$pid"); x0=$(cpu_ns "$server"); t0=$(date +%s%N)
    sleep "$2"
    p1=$(cpu_ns "$pid"); x1=$(cpu_ns "$server"); t1=$(date +%s%N)
    echo "$1 $(awk -v a="$p0" -v b="$p1" -v c="$x0" -v d="$x1" -v s="$t0" -v e="$t1" \
        'BEGIN { printf "%.3f %.3f", 100 * (b - a) / (e - s), 100 * (d - c) / (e - s) }')" >>"$work/cpu"
    kill "$pid"; wait "$pid" 2>/dev/null || true
}
for _ in $(seq "$runs"); do
    cpu_run 50 20
    # 6: the same on the 200 % screen, run by run beside the one at 100 %, so
    # that both meet the same load of this shared machine.
    DISPLAY="$scaled_display" QT_SCALE_FACTOR=2 server_pid="$scaled_xvfb_pid" cpu_run 50x2 20
    [ -n "$only" ] || cpu_run 1 5 "${one_ms[@]}"
done

pick() { awk -v k="$1" -v c="$2" '$1 == k { print $c }' "$3"; }
median() { stats 3 | awk -F' / ' '{ print $2 }'; }
scaled_rows() {
    row "   CPU % of a core at 50 ms, 200 % screen" "$(pick 50x2 2 "$work/cpu" | stats 2)" "" "<= 3"
    row "   X server CPU % at 50 ms, 200 % (reported)" "$(pick 50x2 3 "$work/cpu" | stats 2)" "" ""
    row "   200 % / 100 %, medians" \
        "$(awk -v a="$(pick 50 2 "$work/cpu" | median)" -v b="$(pick 50x2 2 "$work/cpu" | median)" \
            'BEGIN { printf "%.1f x", b / a }')" "" ""
}
if [ -n "$only" ]; then
    echo
    echo "Gelmor CPU at 100 % and 200 %: min / median / max over $runs runs"
    row "figure" "gelmor" "" "target"
    row "3. CPU % of a core at 50 ms" "$(pick 50 2 "$work/cpu" | stats 2)" "" "<= 1.5"
    scaled_rows
    exit 0
fi

# --- 5: one tick of the handler ----------------------------------------------
"$build/bench/handler_bench" --benchmark_filter='BM_Tick$' --benchmark_repetitions="$runs" \
    --benchmark_format=csv 2>/dev/null | awk -F, '$1 == "\"BM_Tick\"" { print $4 }' >"$work/handler"

# --- the table -------------------------------------------------------------------
echo
echo "Gelmor performance: min / median / max; $pairs start-up pairs, $runs runs of every other figure"
row "figure" "gelmor" "floor (bare Qt)" "target"
row "1. exec to first frame visible (ms)" "$(pick gelmor 2 "$work/start" | stats 1)" "$(pick floor 2 "$work/start" | stats 1)" ""
row "   gelmor - floor, pair by pair (ms)" \
    "$(awk '$1 == "floor" { f = $2 } $1 == "gelmor" { print $2 - f }' "$work/start" | stats 1)" "" "median <= 8"
row "2. ticks/s at 50 ms, over 10 s" "$(pick 50 2 "$work/ticks" | stats 2)" "" "19.8 to 20.2"
row "   ticks/s at 2 ms" "$(pick 2 2 "$work/ticks" | stats 1)" "" ">= 495"
row "   ticks/s at 1 ms" "$(pick 1 2 "$work/ticks" | stats 1)" "" ">= 990"
row "   ticks/s at 1 ms, 500 pointer moves/s" "$(pick 1s 2 "$work/ticks" | stats 1)" "" ">= 990"
row "3. CPU % of a core at 50 ms" "$(pick 50 2 "$work/cpu" | stats 2)" "" "<= 1.5"
row "   CPU % of a core at 1 ms" "$(pick 1 2 "$work/cpu" | stats 2)" "" "<= 8"
scaled_rows
row "   X server CPU % at 50 ms (reported)" "$(pick 50 3 "$work/cpu" | stats 2)" "" ""
row "   X server CPU % at 1 ms (reported)" "$(pick 1 3 "$work/cpu" | stats 2)" "" ""
row "   paints/s at 1 ms (display refresh $(pick refresh 2 "$work/ticks" | head -n1) Hz)" \
    "$(pick 1 3 "$work/ticks" | stats 1)" "" "<= refresh"
floor_peak_mb="$(pick floor 3 "$work/start" | stats 1 | awk -F' / ' '{ print $2 / 1024 }')"
row "4. peak RSS, VmHWM + frame block (MB)" "$(pick gelmor 3 "$work/start" | awk '{ print $1 / 1024 }' | stats 1)" \
    "$(pick floor 3 "$work/start" | awk '{ print $1 / 1024 }' | stats 1)" \
    "$(awk -v f="$floor_peak_mb" 'BEGIN { printf "<= %.1f (frames 81.9 + floor + 5)", 81.92 + f + 5 }')"
row "5. one tick of the handler (ns, CPU time)" "$(stats 1 <"$work/handler")" "" "well under 1000"
