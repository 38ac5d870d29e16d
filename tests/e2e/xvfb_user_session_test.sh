#!/usr/bin/env bash
# A short session with the real program on its own Xvfb server, driven as a
# person would with keys, judged by screenshots of the whole screen:
#   - the picture at the top-left of the client area is a frame of set 0, and
#     the frames advance;
#   - "." stops the cycle: the picture then stays;
#   - each further "." steps exactly one frame, round to frame 1;
#   - space shows the same phase in the other set (frame 1 -> frame 17);
#   - Esc ends the program with exit status 0.
#
# usage: xvfb_user_session_test.sh <gelmor> <shown_frame tool> <frames dir>
set -u
program="$1"
shown_frame="$2"
frames_dir="$3"
source "$(dirname "$0")/../support/x_session.sh"

start_xvfb
launch "$program"
wait_for_window
read_client_area

# Keys go to the window with the focus; wait until that is ours.
wait_for_focus

# The frame the screen shows at the client area's top-left corner, 0 for none.
# Runs in command substitutions, so the latest screenshot's name goes to a file.
frame_on_screen() {
    local shot
    shot="$(mktemp --suffix=.png "$work/shot.XXXXXX")"
    echo "$shot" >"$work/last_shot"
    import -window root "$shot" 2>>"$work/import.err" || fail "screenshot failed: $(cat "$work/import.err")"
    "$shown_frame" "$frames_dir" "$shot" "$client_x" "$client_y" >"$work/match" 2>&1
    case $? in
        0 | 1) awk '{print $2}' "$work/match" ;;
        *) fail "shown_frame: $(cat "$work/match")" ;;
    esac
}

# Screenshots until one shows a frame other than $1 (up to 15 s); prints it.
next_frame_after() {
    local frame
    for _ in $(seq 40); do
        frame="$(frame_on_screen)"
        [ "$frame" != "$1" ] && { echo "$frame"; return; }
        sleep 0.2
    done
    echo "$1"
}

# Screenshots until two in a row, some ticks apart, show the same frame.
settled_frame() {
    local before after
    before="$(frame_on_screen)"
    for _ in $(seq 30); do
        sleep 0.4
        after="$(frame_on_screen)"
        [ "$after" = "$before" ] && { echo "$after"; return; }
        before="$after"
    done
    echo 0
}

# Running: a frame of set 0 at the top-left (once the window has painted),
# then another one.
first="$(next_frame_after 0)"
[ "$first" -ge 1 ] && [ "$first" -le 16 ] ||
    fail "after start the top-left of the window shows no frame of set 0 ($(cat "$work/match"))"
later="$(next_frame_after "$first")"
[ "$later" != "$first" ] || fail "the frames do not advance (frame $first stays)"
[ "$later" -ge 1 ] && [ "$later" -le 16 ] || fail "running left set 0: frame $later"

# "." stops the cycle; the picture then stays.
xdotool key period
stopped="$(settled_frame)"
[ "$stopped" -ge 1 ] && [ "$stopped" -le 16 ] || fail "no steady frame of set 0 after \".\" ($(cat "$work/match"))"
sleep 1
[ "$(frame_on_screen)" = "$stopped" ] || fail "frame $stopped did not stay after \".\" ($(cat "$work/match"))"

# While stopped each "." steps exactly one frame forward; go round to frame 1.
frame="$stopped"
while [ "$frame" != 1 ]; do
    xdotool key period
    next="$(next_frame_after "$frame")"
    want=$((frame % 16 + 1))
    [ "$next" = "$want" ] || fail "\".\" on frame $frame showed frame $next, expected $want"
    frame="$next"
done
"$shown_frame" "$frames_dir" "$(cat "$work/last_shot")" "$client_x" "$client_y" >"$work/match" ||
    fail "frame 1 is not at the client area's top-left: $(cat "$work/match")"
echo "frame 1 at ($client_x, $client_y): $(cat "$work/match")"

# Space: the same phase in the other set.
xdotool key space
switched="$(next_frame_after 1)"
[ "$switched" = 17 ] || fail "space on frame 1 showed frame $switched, expected 17"

# Esc ends the program with status 0.
xdotool key Escape
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "Esc did not end the program"
wait "$program_pid"
status=$?
program_pid=""
[ "$status" = 0 ] || fail "exit status $status after Esc, expected 0"
echo "ok: started on set 0 (frame $first, then $later), stopped on $stopped, stepped to 1, space gave 17, Esc gave 0 ($(ls "$work" | grep -c '^shot') screenshots)"
