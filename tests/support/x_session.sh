# Shared by the tests that run the real program on a private Xvfb server (with
# no window manager unless the test starts one). Sourced, not run. Gives:
#   $work            a scratch folder, removed at exit with the server and program
#   fail MESSAGE     reports, shows the program's stderr, exits 1
#   start_xvfb       starts Xvfb on a free display (size $XVFB_SIZE, else
#                    1280x1024; depth $XVFB_DEPTH, else 24; any further
#                    arguments in $XVFB_ARGS) and exports DISPLAY
#   start_window_manager [NAME [PROGRAM]]  starts openbox (or NAME: fluxbox)
#                    on that display and returns once it manages the screen;
#                    launches PROGRAM right after starting it, if given
#   launch PROGRAM   starts it on that display; sets $program_pid
#   wait_for_window  sets $window once the window with the full title is mapped
#   wait_for_focus   waits until $window holds the keyboard focus
#   read_client_area sets $client_x, $client_y, $client_width, $client_height:
#                    $window's client area on the screen, in device pixels
#   $GELMOR_BACKGROUND  Qt's window colour where no desktop theme sets one
#   wait_for_exit    waits for the program to end; sets $status

GELMOR_TITLE='           Gelmor full-crosshead design (lubricant control)       Both piston skirts (press the SpaceBar key to unhide) are rid of thrust loads         Use: . , / mouse        ESC to Quit'

GELMOR_BACKGROUND=efefef

work="$(mktemp -d)"
xvfb_pid=""
window_manager_pid=""
program_pid=""
window=""
status=""

cleanup() {
    local pids=() pid
    for pid in "$program_pid" "$window_manager_pid" "$xvfb_pid"; do
        [ -n "$pid" ] && pids+=("$pid")
    done
    if [ ${#pids[@]} -gt 0 ]; then
        kill "${pids[@]}" 2>/dev/null
        # Whatever has not ended two seconds later is killed outright, so that
        # a process stuck on its way out cannot hold the test up.
        for _ in $(seq 20); do
            kill -0 "${pids[@]}" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "${pids[@]}" 2>/dev/null
    fi
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -s "$work/program.err" ] && sed 's/^/  program: /' "$work/program.err" >&2
    exit 1
}

start_xvfb() {
    # Xvfb picks a free display itself and writes its number to fd 3. When
    # tests run side by side, a server that ends just as the next one takes
    # over its number can take the newcomer's socket with it: such a server
    # is replaced.
    local attempt
    for attempt in 1 2 3 4 5; do
        : >"$work/display"
        # shellcheck disable=SC2086  # $XVFB_ARGS is split into its arguments
        Xvfb -displayfd 3 -screen 0 "${XVFB_SIZE:-1280x1024}x${XVFB_DEPTH:-24}" -nolisten tcp -noreset ${XVFB_ARGS-} 3>"$work/display" >"$work/xvfb.err" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
        [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.err")"
        export DISPLAY=":$(head -n1 "$work/display")"
        xdpyinfo >/dev/null 2>&1 && break
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
        [ "$attempt" -lt 5 ] || fail "no client can connect to Xvfb on $DISPLAY"
    done
    mkdir -m 700 "$work/runtime"
}

# fluxbox's settings in the session's home. On its first start fluxbox copies
# the system's defaults and puts up its style's wallpaper through fbsetbg,
# which runs whichever setter it finds installed (feh, ImageMagick's display,
# ...) or, where none works, shows an error window that takes the focus. With
# no wallpaper and no programs of its own to start, fluxbox alone comes up,
# whatever else the machine has.
write_fluxbox_settings() {
    local folder="$work/home/.fluxbox"
    mkdir -p "$folder"
    echo 'background: unset' >"$folder/overlay"
    : >"$folder/apps"
}

start_window_manager() {
    local name="${1:-openbox}" together_with="${2:-}" command
    # Its own empty home, configuration and cache folders: the user's settings
    # must not change the frame it draws, and servers side by side must not
    # share a cache.
    mkdir -p "$work/home" "$work/config" "$work/cache"
    case "$name" in
    openbox) command=(openbox --sm-disable) ;;
    fluxbox) command=(fluxbox); write_fluxbox_settings ;;
    *) fail "no window manager named '$name'" ;;
    esac
    # Each names its check window on the root window once it has taken over
    # the screen, and sets the work area. A window that asks to be shown from
    # then on waits for the event loop, which comes after the rest of the
    # start (the windows already there taken on, the focus settled): it is
    # taken on as a new window, and given the focus.
    local started_when=(_NET_SUPPORTING_WM_CHECK _NET_WORKAREA)
    # While another test's server with the same display number is still going
    # away, a new connection can be refused although the server has already
    # answered one: the window manager then gives up at once, and is started
    # again.
    local attempt
    for attempt in 1 2 3 4 5; do
        HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" "${command[@]}" \
            >"$work/window_manager.err" 2>&1 &
        window_manager_pid=$!
        # Started at the same moment, as a session script can start both.
        if [ -n "$together_with" ] && [ -z "$program_pid" ]; then
            launch "$together_with"
        fi
        # Every one of those root window properties has a value (xprop shows
        # one as "= ..." or, for a window, "window id # ...").
        for _ in $(seq 100); do
            xprop -root "${started_when[@]}" 2>/dev/null |
                grep -cE '= |window id' | grep -qx "${#started_when[@]}" && return
            kill -0 "$window_manager_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -0 "$window_manager_pid" 2>/dev/null && fail "$name did not take over the screen"
        window_manager_pid=""
        sleep 0.2
    done
    fail "$name exited: $(cat "$work/window_manager.err")"
}

launch() {
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$1" >"$work/program.out" 2>"$work/program.err" &
    program_pid=$!
}

wait_for_window() {
    window=""
    for _ in $(seq 300); do
        window="$(xwininfo -root -tree 2>/dev/null | grep -F "\"$GELMOR_TITLE\":" | awk '{print $1}' | head -n1)"
        [ -n "$window" ] && xwininfo -id "$window" | grep -q 'Map State: IsViewable' && return
        kill -0 "$program_pid" 2>/dev/null || fail "the program exited before showing its window"
        sleep 0.1
    done
    fail "no mapped window with the program's full title"
}

wait_for_focus() {
    for _ in $(seq 100); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$((window))" ] && return
        sleep 0.1
    done
    fail "the window never got the keyboard focus (focus: $(xdotool getwindowfocus 2>/dev/null))"
}

read_client_area() {
    local info
    info="$(xwininfo -id "$window")" || fail "the window $window is gone"
    client_x="$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")"
    client_y="$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")"
    client_width="$(awk '/Width:/ {print $2}' <<<"$info")"
    client_height="$(awk '/Height:/ {print $2}' <<<"$info")"
}

wait_for_exit() {
    for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$program_pid" 2>/dev/null && fail "$1 did not end the program"
    wait "$program_pid"
    status=$?
    program_pid=""
}
