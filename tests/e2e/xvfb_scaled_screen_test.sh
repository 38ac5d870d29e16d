#!/usr/bin/env bash
# The real program on a scaled desktop, on its own Xvfb server: for each way a
# desktop asks for a scale, the window keeps its 1002 x 643 logical pixels,
# and a screenshot of its client area, taken once the cycle is stopped (after
# frames reached the screen band by band), shows in every device pixel either
# the frame scaled with the window (each pixel repeated exactly at a whole
# scale, close to a smooth scaling at another one) or the background: no
# device pixel left black or stale. With two screens of different scales, the
# window starts on the first and is moved onto the second. Where 1000 or 640
# times the scale is no whole number, the frame's edges fall inside device
# pixels: such a scale is shown once by the X server (which enlarges the
# frames itself) and once, on a server without MIT-SHM, by Qt, and both must
# fill the same rounded rectangle with the same picture.
#
# usage: xvfb_scaled_screen_test.sh <gelmor> <scaled_screen_check tool> <frames dir>
set -u
program="$1"
check="$2"
frames_dir="$3"
here="$(dirname "$0")"

# How the desktop asks for the scale | device pixels per logical pixel (of
# the screen the window ends on) | further arguments for the server.
cases=(
    "QT_SCALE_FACTOR=2|2|"
    "Xft.dpi: 192|2|"
    "QT_SCALE_FACTOR=1.5|1.5|"
    "QT_SCREEN_SCALE_FACTORS=1;2|2|"
    "Xft.dpi: 110|1.1458333|"
    "Xft.dpi: 110|1.1458333|-extension MIT-SHM"
    "QT_SCALE_FACTOR=1.33|1.33|"
    "QT_SCALE_FACTOR=1.33|1.33|-extension MIT-SHM"
)

# One case on a server of its own; a subshell, so that its server, program
# and scratch folder end with it.
run_case() (
    how="$1" ratio="$2" XVFB_ARGS="$3"
    what="$how${XVFB_ARGS:+ (Xvfb $XVFB_ARGS)}"
    XVFB_SIZE=2600x1600
    [[ "$how" = QT_SCREEN_SCALE_FACTORS=* ]] && XVFB_SIZE=3400x1600
    source "$here/../support/x_session.sh"
    start_xvfb
    case "$how" in
        QT_SCREEN_SCALE_FACTORS=*)
            # The one screen split into two monitors, as Qt sees them.
            xrandr --setmonitor first 1200/300x1600/400+0+0 screen >/dev/null &&
                xrandr --setmonitor second 2200/550x1600/400+1200+0 none >/dev/null ||
                fail "xrandr could not make two monitors"
            export "${how?}" ;;
        QT_*) export "${how?}" ;;
        # The resource GNOME and KDE set for X programs, in the server before
        # the program starts (the server keeps it: it does not reset).
        *) echo "$how" | xrdb -nocpp -merge || fail "xrdb could not load \"$how\"" ;;
    esac
    launch "$program"
    wait_for_window
    if [[ "$how" = QT_SCREEN_SCALE_FACTORS=* ]]; then
        xdotool windowmove "$window" 1300 100
        for _ in $(seq 50); do
            xwininfo -id "$window" | grep -q 'Absolute upper-left X:  1300' && break
            sleep 0.1
        done
        sleep 0.5  # the change of size that the new screen brings
    fi
    read_client_area
    awk -v w="$client_width" -v h="$client_height" -v r="$ratio" \
        'BEGIN { exit !((w - 1002 * r) ^ 2 < 1 && (h - 643 * r) ^ 2 < 1) }' ||
        fail "$what: client area ${client_width}x${client_height} device pixels, expected 1002x643 logical at $ratio"

    # Let some frames reach the screen, then stop the cycle and let the last
    # repaint land.
    wait_for_focus
    sleep 1
    xdotool key period
    sleep 1
    import -window root "$work/shot.png" 2>"$work/import.err" || fail "screenshot failed: $(cat "$work/import.err")"
    "$check" "$frames_dir" "$work/shot.png" "$client_x" "$client_y" "$client_width" "$client_height" "$ratio" "$GELMOR_BACKGROUND" \
        >"$work/check" 2>&1 || fail "$what: $(cat "$work/check")"
    echo "ok: $what, ${client_width}x${client_height} device pixels: $(cat "$work/check")"
)

failed=0
for entry in "${cases[@]}"; do
    IFS='|' read -r how ratio server_args <<<"$entry"
    run_case "$how" "$ratio" "$server_args" || failed=1
done
exit "$failed"
