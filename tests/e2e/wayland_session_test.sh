#!/usr/bin/env bash
# The real program in a Wayland session (a headless weston) with an X server
# beside it, as every Wayland desktop has XWayland:
#   - with both and no platform chosen, the window opens on X, which honours
#     its fixed frame and its position; it gets the focus and Esc ends it
#     with status 0;
#   - with Wayland alone, it runs there;
#   - a platform the user chose wins: asked for Wayland, it stays off X.
#
#   wayland_session_test.sh <gelmor>
set -u
program="$1"
source "$(dirname "$0")/../support/x_session.sh"
start_xvfb

XDG_RUNTIME_DIR="$work/runtime" weston --backend=headless-backend.so --socket=gelmor-test --idle-time=0 \
    >"$work/weston.log" 2>&1 &
weston_pid=$!
trap 'kill "$weston_pid" 2>/dev/null; cleanup' EXIT
for _ in $(seq 100); do [ -S "$work/runtime/gelmor-test" ] && break; sleep 0.1; done
[ -S "$work/runtime/gelmor-test" ] || fail "weston did not start: $(tail -n 5 "$work/weston.log")"

# start_in_session <env arguments>...: the program with the session's
# variables, the platform left to the program unless the arguments (unsettings
# first) choose one.
start_in_session() {
    env -u QT_QPA_PLATFORM "$@" XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=gelmor-test XDG_SESSION_TYPE=wayland \
        "$program" >"$work/program.out" 2>"$work/program.err" &
    program_pid=$!
}

# Still running after a while, with nothing said about a window it cannot open.
still_running() {
    sleep 3
    kill -0 "$program_pid" 2>/dev/null || fail "$1: the program ended"
    grep -q 'cannot open a window' "$work/program.err" && fail "$1: no window"
    kill "$program_pid"
    wait "$program_pid" 2>/dev/null
    program_pid=""
}

start_in_session DISPLAY="$DISPLAY"
wait_for_window
wait_for_focus
xdotool key Escape
wait_for_exit "Esc"
[ "$status" = 0 ] || fail "exit status $status after Esc, expected 0"
echo "ok: with X and Wayland at hand the window opened on X, and Esc ended it with status 0"

start_in_session -u DISPLAY
still_running "Wayland alone"
echo "ok: with Wayland alone the program runs there"

start_in_session DISPLAY="$DISPLAY" QT_QPA_PLATFORM=wayland
still_running "Wayland chosen"
xwininfo -root -tree | grep -qF "\"$GELMOR_TITLE\"" && fail "asked for Wayland, the window opened on X"
echo "ok: asked for Wayland, the program ran there and not on X"
