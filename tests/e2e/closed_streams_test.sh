#!/usr/bin/env bash
# The real program started the way some launchers and service managers start
# programs: with standard error closed, or all three standard streams, and
# XDG_RUNTIME_DIR unset, so that Qt has a warning to write as it starts. Each
# time the window must come up, each of the 16 frames of the cycle must reach
# the screen exactly as decoded (the warning must land nowhere near them), and
# Esc must end the program with status 0.
#
# usage: closed_streams_test.sh <gelmor> <scaled_screen_check tool> <frames dir>
set -u
program="$1"
check="$2"
frames_dir="$3"
source "$(dirname "$0")/../support/x_session.sh"

start_xvfb

# The frame on screen, checked pixel by pixel against the decoded frames: its
# number, or 0 while the client area shows none of them exactly.
exact_frame() {
    import -window root "$work/shot.png" 2>"$work/import.err" || fail "screenshot failed: $(cat "$work/import.err")"
    if "$check" "$frames_dir" "$work/shot.png" "$client_x" "$client_y" 1002 643 1 "$GELMOR_BACKGROUND" >"$work/check" 2>&1; then
        awk '{ sub(":", "", $2); print $2 }' "$work/check"
    else
        echo 0
    fi
}

# The platform is left to the program, as a launcher leaves it.
start_with_closed_streams() {
    case "$case" in
    stderr) env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$program" 2>&- & ;;
    all) env -u XDG_RUNTIME_DIR -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$program" 0<&- 1>&- 2>&- & ;;
    esac
    program_pid=$!
}

for case in stderr all; do
    start_with_closed_streams
    wait_for_window
    wait_for_focus
    read_client_area

    # Once the frames run, "." stops them (two screenshots some ticks apart
    # then show the same frame), and each further "." steps one frame on;
    # screenshots until the step shows.
    for _ in $(seq 100); do
        [ "$(exact_frame)" != 0 ] && break
        sleep 0.1
    done
    xdotool key period
    frame=0
    for _ in $(seq 50); do
        sleep 0.4
        next="$(exact_frame)"
        [ "$next" != 0 ] && [ "$next" = "$frame" ] && break
        frame="$next"
    done
    [ "$frame" != 0 ] || fail "$case: the window does not show a frame exactly: $(cat "$work/check")"
    seen=" $frame "
    for _ in $(seq 15); do
        xdotool key period
        for _ in $(seq 50); do
            sleep 0.1
            next="$(exact_frame)"
            [ "$next" != 0 ] && [ "$next" != "$frame" ] && break
        done
        [ "$next" != 0 ] && [ "$next" != "$frame" ] ||
            fail "$case: no exact frame after \".\" on frame $frame: $(cat "$work/check")"
        frame="$next"
        seen+="$frame "
    done
    for k in $(seq 16); do
        [[ "$seen" = *" $k "* ]] || fail "$case: frame $k never showed exactly (seen:$seen)"
    done

    xdotool key Escape
    wait_for_exit "$case: Esc"
    [ "$status" = 0 ] || fail "$case: exit status $status after Esc, expected 0"
    echo "ok: with $case closed, the program showed frames$seen exactly, and Esc ended it with status 0"
done
