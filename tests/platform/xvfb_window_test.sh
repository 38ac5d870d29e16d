#!/usr/bin/env bash
# Starts the real program on its own Xvfb server (no window manager) and
# checks that it maps its window with the full title and a 1002 x 643 client
# area that cannot be resized, carrying the program's icon, that the window is
# activated (it holds the keyboard focus), and that Esc ends the program with
# exit status 0.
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

# Not resizable: the size hints pin the minimum and the maximum to that size.
hints="$(xprop -id "$window" WM_NORMAL_HINTS)"
grep -q 'minimum size: 1002 by 643' <<<"$hints" && grep -q 'maximum size: 1002 by 643' <<<"$hints" ||
    fail "the window can be resized: $hints"
# The icon goes to the window manager with the window.
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (16 x 16)' || fail "the window carries no 16 x 16 icon"

# Activated: it holds the keyboard focus although no window manager runs.
wait_for_focus

xdotool key Escape
wait_for_exit "Esc"
[ "$status" = 0 ] || fail "exit status $status after Esc, expected 0"
echo "ok: window $window ${width}x${height} on $DISPLAY, active, Esc ended it with status 0"
