#!/usr/bin/env bash
# Starts the real program on its own Xvfb server (no window manager) and
# checks that it maps its window with the full title and a 1002 x 643 client
# area, that the window is activated (it holds the keyboard focus), and that
# Esc ends the program with exit status 0.
set -u
program="$1"
title='           Gelmor full-crosshead design (lubricant control)       Both piston skirts (press the SpaceBar key to unhide) are rid of thrust loads         Use: . , / mouse        ESC to Quit'

work="$(mktemp -d)"
xvfb_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -s "$work/program.err" ] && sed 's/^/  program: /' "$work/program.err" >&2; exit 1; }

# Let Xvfb pick a free display and tell us which.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
export DISPLAY=":$(head -n1 "$work/display")"

mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$program" >"$work/program.out" 2>"$work/program.err" &
program_pid=$!

# The window with the exact title, mapped.
window=""
for _ in $(seq 200); do
    window="$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\":" | awk '{print $1}' | head -n1)"
    [ -n "$window" ] && xwininfo -id "$window" | grep -q 'Map State: IsViewable' && break
    kill -0 "$program_pid" 2>/dev/null || fail "the program exited before showing its window"
    sleep 0.1
done
[ -n "$window" ] || fail "no window titled with the 187-character title"
info="$(xwininfo -id "$window")"
grep -q 'Map State: IsViewable' <<<"$info" || fail "window not mapped"
width="$(awk '/Width:/ {print $2}' <<<"$info")"
height="$(awk '/Height:/ {print $2}' <<<"$info")"
[ "$width" = 1002 ] && [ "$height" = 643 ] || fail "client area is ${width}x${height}, expected 1002x643"

# Activated: it holds the keyboard focus although no window manager runs.
focused=""
for _ in $(seq 100); do
    focused="$(xdotool getwindowfocus 2>/dev/null)"
    [ "$focused" = "$((window))" ] && break
    sleep 0.1
done
[ "$focused" = "$((window))" ] || fail "window never became active (focus: $focused)"

xdotool key Escape
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "Esc did not end the program"
wait "$program_pid"
status=$?
program_pid=""
[ "$status" = 0 ] || fail "exit status $status after Esc, expected 0"
echo "ok: window $window ${width}x${height} on $DISPLAY, active, Esc ended it with status 0"
