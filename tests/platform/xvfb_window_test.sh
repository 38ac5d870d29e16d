#!/usr/bin/env bash
# Starts the real program on its own Xvfb server (no window manager) and
# checks that it maps its window with the full title and a 1002 x 643 client
# area, that the window is activated (it holds the keyboard focus), and that
# Esc ends the program with exit status 0.
set -u
source "$(dirname "$0")/../support/x_session.sh"
program="$1"

start_xvfb
launch "$program"
wait_for_window
info="$(xwininfo -id "$window")"
width="$(awk '/Width:/ {print $2}' <<<"$info")"
height="$(awk '/Height:/ {print $2}' <<<"$info")"
[ "$width" = 1002 ] && [ "$height" = 643 ] || fail "client area is ${width}x${height}, expected 1002x643"

# Activated: it holds the keyboard focus although no window manager runs.
wait_for_focus

xdotool key Escape
wait_for_exit "Esc"
[ "$status" = 0 ] || fail "exit status $status after Esc, expected 0"
echo "ok: window $window ${width}x${height} on $DISPLAY, active, Esc ended it with status 0"
