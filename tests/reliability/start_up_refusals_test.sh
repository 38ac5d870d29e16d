#!/usr/bin/env bash
# The real program where it cannot start. Each time it must say why in one
# line on stderr and end with status 1: no abort, no core file, no hang, and
# no decoding process left behind.
#   - no windowing system at all, an X or Wayland display that cannot be
#     opened, a platform plugin that does not exist;
#   - on a working X server, a periodic timer that the system refuses to
#     create or to arm: a window whose frames never move is no use;
#   - a standard stream closed and /dev/null refused, so that the stream
#     cannot be made safe. Where stderr is the closed stream, the program
#     must stop without a word: the line would land in whatever file has
#     taken descriptor 2 meanwhile.
#
#   start_up_refusals_test.sh <gelmor> <timer-create refusal library> <timer-arm refusal library>
#                             <dev-null refusal library>
set -u
program="$1"
refuse_create="$2"
refuse_arm="$3"
refuse_dev_null="$4"
source "$(dirname "$0")/../support/x_session.sh"
start_xvfb
x_display="$DISPLAY"
# An abort would leave its core file in the folder the program starts in.
ulimit -c unlimited 2>/dev/null

# wait_for_end <case>: waits for the program to end, 20 s at most; sets $status.
wait_for_end() {
    for _ in $(seq 200); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$program_pid" 2>/dev/null && fail "$1: still running after 20 s"
    wait "$program_pid"
    status=$?
}

# refused <case> <start of the expected line> <env arguments>...: runs the
# program in a session of its own, in $work, with the environment changed by
# the env arguments (unsettings first), and with stdin closed where
# $closed_stdin is set.
refused() {
    local case="$1" expected="$2"
    shift 2
    rm -f "$work"/core*
    (cd "$work" && { [ -z "${closed_stdin:-}" ] || exec <&-; } &&
        exec setsid env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE "$@" \
        XDG_RUNTIME_DIR="$work/runtime" "$program" >"$work/program.out" 2>"$work/program.err") &
    program_pid=$!
    wait_for_end "$case"
    local session="$program_pid"
    program_pid=""
    [ "$status" = 1 ] || fail "$case: exit status $status, expected 1"
    grep -qE 'Sanitizer|runtime error:' "$work/program.err" && fail "$case: the sanitizers reported a fault"
    [ "$(grep -c . "$work/program.err")" = 1 ] || fail "$case: expected one line on stderr"
    grep -q "^$expected" "$work/program.err" || fail "$case: stderr does not start with \"$expected\""
    compgen -G "$work/core*" >/dev/null && fail "$case: left a core file"
    pgrep -s "$session" >/dev/null && fail "$case: left a process behind: $(pgrep -a -s "$session")"
    echo "ok: $case: $(cat "$work/program.err")"
}

no_window="gelmor: cannot open a window: "
refused "no display" "$no_window" -u DISPLAY
refused "an X display with no server" "$no_window" DISPLAY=:999
refused "a Wayland display with no server" "$no_window" -u DISPLAY WAYLAND_DISPLAY=no-such-display
refused "a platform plugin that does not exist" "$no_window" QT_QPA_PLATFORM=no-such-plugin

# A sanitizer runtime wants to be the first library loaded; here it cannot be.
no_timer="gelmor: the frame timer cannot be started: "
refused "a timer that cannot be created" "$no_timer" DISPLAY="$x_display" QT_QPA_PLATFORM=xcb \
    LD_PRELOAD="$refuse_create" ASAN_OPTIONS=verify_asan_link_order=0
refused "a timer that cannot be armed" "$no_timer" DISPLAY="$x_display" QT_QPA_PLATFORM=xcb \
    LD_PRELOAD="$refuse_arm" ASAN_OPTIONS=verify_asan_link_order=0

# The preloaded library opens $STRAY_FILE as it refuses /dev/null: the file
# takes the closed stream's descriptor. Given a display, a program that went
# on regardless would still be running when the wait ends.
dev_null_refused=(DISPLAY="$x_display" QT_QPA_PLATFORM=xcb STRAY_FILE="$work/stray"
                  LD_PRELOAD="$refuse_dev_null" ASAN_OPTIONS=verify_asan_link_order=0)
closed_stdin=yes refused "stdin closed, /dev/null refused" \
    "gelmor: cannot open /dev/null for a closed standard stream: " "${dev_null_refused[@]}"

case="stderr closed, /dev/null refused"
rm -f "$work/stray"
(cd "$work" && exec env "${dev_null_refused[@]}" XDG_RUNTIME_DIR="$work/runtime" "$program" >"$work/program.out" 2>&-) &
program_pid=$!
wait_for_end "$case"
program_pid=""
[ "$status" = 1 ] || fail "$case: exit status $status, expected 1"
[ -e "$work/stray" ] || fail "$case: the program never asked for /dev/null"
[ -s "$work/stray" ] && fail "$case: the program wrote into the file that took descriptor 2: $(cat "$work/stray")"
echo "ok: $case: status 1, nothing written"
