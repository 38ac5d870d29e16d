#!/usr/bin/env bash
# The real program on its own Xvfb server (no window manager), ended each way
# a person can end it: Esc, a double-click on the picture, and the close box
# (the WM_DELETE_WINDOW request a window manager sends for it). Each must end
# it with status 0 and nothing on stderr from the sanitizers (in a sanitizer
# build, LeakSanitizer reports any leak at exit). Then a test build whose
# Picture1 scale is damaged must turn the first pointer move into a run-time
# error: its message on stderr, the error box, and a non-zero status.
#
#   program_exits_test.sh <gelmor> <gelmor with damaged scale> <send_close_request>
set -u
program="$1"
damaged_scale_program="$2"
send_close_request="$3"
source "$(dirname "$0")/../support/x_session.sh"
start_xvfb

# Starts a program and sets $window once its window is mapped and focused.
start() {
    launch "$1"
    wait_for_window
    wait_for_focus
    # Let the frames load and the cycle run for a moment.
    sleep 0.5
}

# Waits for the program to end and sets $status.
finish() { wait_for_exit "$1"; }

no_sanitizer_report() {
    if grep -qE 'Sanitizer|runtime error:' "$work/program.err"; then
        fail "$1: the sanitizers reported a fault"
    fi
}

start "$program"
xdotool key Escape
finish "Esc"
[ "$status" = 0 ] || fail "Esc: exit status $status, expected 0"
no_sanitizer_report "Esc"
echo "ok: Esc ended the program with status 0"

start "$program"
xdotool mousemove --window "$window" 500 300 click --repeat 2 --delay 60 1
finish "a double-click"
[ "$status" = 0 ] || fail "double-click: exit status $status, expected 0"
no_sanitizer_report "double-click"
echo "ok: a double-click ended the program with status 0"

start "$program"
"$send_close_request" "$window" || fail "could not ask the window to close"
finish "the close box"
[ "$status" = 0 ] || fail "close box: exit status $status, expected 0"
no_sanitizer_report "close box"
echo "ok: the close box ended the program with status 0"

# A pointer move over a picture area whose scale is absurdly large.
start "$damaged_scale_program"
xdotool mousemove --window "$window" 500 300
for _ in $(seq 100); do grep -q 'run-time error' "$work/program.err" && break; sleep 0.1; done
grep -q '^gelmor: run-time error: floating-point fault' "$work/program.err" ||
    fail "no floating-point run-time error on stderr after a pointer move"
# The error box waits for the person to read it; Return dismisses it.
box=""
for _ in $(seq 100); do
    box="$(xdotool search --onlyvisible --name '^Gelmor$' 2>/dev/null | head -n1)"
    [ -n "$box" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$box" ] && break
    sleep 0.1
done
[ -n "$box" ] || fail "no error box titled Gelmor"
xdotool key Return
finish "Return on the error box"
[ "$status" != 0 ] || fail "the run-time error ended the program with status 0"
no_sanitizer_report "run-time error"
echo "ok: the run-time error was reported and ended the program with status $status"
