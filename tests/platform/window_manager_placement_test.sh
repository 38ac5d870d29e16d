#!/usr/bin/env bash
# Starts the real program under a window manager on its own Xvfb server and
# checks where the window opens, frame included:
#   centred     the frame is centred on the work area (the screen less any
#               panel) within 1 px;
#   reachable   the screen is smaller than the window: the frame's top-left
#               corner, with the title bar and its close box, is not above or
#               left of the work area.
# openbox tells the frame it will draw before the window is shown; fluxbox
# only once it has taken the window on, so the window is moved into place
# after it is shown.
# In the "after" cases the window manager, and the panel, start only once the
# program's window is on the screen, as they can from an .xinitrc; "together",
# the program starts just after the window manager, which may not have taken
# over the screen yet (openbox can then drop the request to show the window).
# Then, as without a window manager, the window must hold the keyboard focus
# and Esc must end the program with status 0.
# Usage: window_manager_placement_test.sh PROGRAM CASE, CASE from the table.
set -u
source "$(dirname "$0")/../support/x_session.sh"
program="$1"
case_name="$2"

# case          manager  starts   screen     Qt scale  top panel (px)  the frame must be
cases="
large           openbox  before   1600x1200  1         0               centred
top_panel       openbox  before   1280x1024  1         48              centred
scaled_1_5      openbox  before   1600x1200  1.5       0               centred
scaled_2x       openbox  before   2560x1600  2         0               centred
small           openbox  before   800x600    1         0               reachable
small_2x        openbox  before   1920x1200  2         0               reachable
late_large      openbox  after    1600x1200  1         0               centred
late_small      openbox  after    800x600    1         0               reachable
late_top_panel  openbox  after    1280x1024  1         48              centred
together        openbox  together 1600x1200  1         0               centred
fluxbox_large   fluxbox  before   1600x1200  1         0               centred
fluxbox_small   fluxbox  before   800x600    1         0               reachable
"
read -r _ manager starts size scale panel expect < <(awk -v name="$case_name" '$1 == name' <<<"$cases")
[ -n "${expect:-}" ] || fail "no case named '$case_name'"

# The first four numbers of a property that xprop prints as "NAME(TYPE) = a, b, c, d, ...".
first_four() { xprop "$@" | sed -n 's/^[^=]*= //p' | tr -d ',' | awk '{print $1, $2, $3, $4}'; }

# A window that reserves a band along the top of the screen, as a panel does;
# the window manager takes it off the work area.
add_top_panel() {
    local height="$1" width="${size%x*}" panel_window
    xmessage -title gelmor-test-panel -geometry "${width}x${height}+0+0" panel 2>/dev/null &
    for _ in $(seq 100); do
        panel_window="$(xwininfo -root -tree | awk '/"gelmor-test-panel":/ {print $1; exit}')"
        [ -n "$panel_window" ] && break
        sleep 0.1
    done
    [ -n "$panel_window" ] || fail "the panel window did not appear"
    xprop -id "$panel_window" -f _NET_WM_STRUT_PARTIAL 32c \
        -set _NET_WM_STRUT_PARTIAL "0, 0, $height, 0, 0, 0, 0, 0, 0, $((width - 1)), 0, 0"
    for _ in $(seq 100); do
        [ "$(first_four -root _NET_WORKAREA | awk '{print $2}')" = "$height" ] && return
        sleep 0.1
    done
    fail "the window manager did not take the panel off the work area: $(xprop -root _NET_WORKAREA)"
}

export XVFB_SIZE="$size" QT_SCALE_FACTOR="$scale"
start_xvfb
if [ "$starts" = before ]; then
    start_window_manager "$manager"
    [ "$panel" -gt 0 ] && add_top_panel "$panel"
    launch "$program"
    wait_for_window
elif [ "$starts" = together ]; then
    start_window_manager "$manager" "$program"
    wait_for_window
    xdotool mousemove --window "$window" 500 300 click 1
else
    # As an .xinitrc starts a session: the program first, in the
    # background, then the window manager, which takes on a window that is
    # already shown.
    launch "$program"
    wait_for_window
    start_window_manager "$manager"
    [ "$panel" -gt 0 ] && add_top_panel "$panel"
    # A window manager that takes over a screen leaves the windows already
    # there without the focus, until the person clicks into one.
    xdotool mousemove --window "$window" 500 300 click 1
fi
# Once it holds the focus, the window manager has placed it.
wait_for_focus

# Reads where the window is, frame included, into the variables below.
measure() {
    read_client_area
    read -r left right top bottom < <(first_four -id "$window" _NET_FRAME_EXTENTS)
    read -r area_x area_y area_width area_height < <(first_four -root _NET_WORKAREA)
    [ -n "${bottom:-}" ] || fail "the window manager reports no frame extents for the window"
    frame_x=$((client_x - left))
    frame_y=$((client_y - top))
    frame_width=$((client_width + left + right))
    frame_height=$((client_height + top + bottom))
    frame="frame ${frame_width}x${frame_height} at ($frame_x, $frame_y), work area ${area_width}x${area_height} at ($area_x, $area_y)"
}

placed_as_expected() {
    case "$expect" in
    centred)
        # Twice the distance between the centres, so that half pixels stay whole.
        local off_x=$((2 * frame_x + frame_width - 2 * area_x - area_width))
        local off_y=$((2 * frame_y + frame_height - 2 * area_y - area_height))
        [ "${off_x#-}" -le 2 ] && [ "${off_y#-}" -le 2 ]
        ;;
    reachable)
        [ "$frame_x" -ge "$area_x" ] && [ "$frame_y" -ge "$area_y" ]
        ;;
    esac
}

# Where the window manager tells its frame only once the window is shown, the
# window moves into place just after it is first active.
for _ in $(seq 30); do
    measure
    placed_as_expected && break
    sleep 0.1
done
if ! placed_as_expected; then
    case "$expect" in
    centred) fail "the frame is not centred on the work area: $frame" ;;
    reachable) fail "the title bar is out of reach: $frame" ;;
    esac
fi

# Where the client area sits against the middle of the whole screen.
read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
client_offset="$(awk -v x="$client_x" -v y="$client_y" -v w="$client_width" -v h="$client_height" \
    -v sw="$screen_width" -v sh="$screen_height" \
    'BEGIN {printf "(%+.1f, %+.1f)", x + w / 2 - sw / 2, y + h / 2 - sh / 2}')"

xdotool key Escape
wait_for_exit "Esc"
[ "$status" = 0 ] || fail "exit status $status after Esc, expected 0"
echo "ok: $case_name ($manager): $frame; client area centre $client_offset px from the screen centre; focus held, Esc ended it with status 0"
