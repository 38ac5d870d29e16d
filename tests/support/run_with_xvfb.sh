#!/bin/sh
# Runs one command against a private Xvfb server and stops the server after.
# Usage: [XVFB_DEPTH=16] run_with_xvfb.sh COMMAND [ARGS...]   (depth 24 unless set)
set -u

display=""
for n in $(seq 140 199); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
        display=$n
        break
    fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 1; }

Xvfb ":$display" -screen 0 "1280x1024x${XVFB_DEPTH:-24}" -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null' EXIT INT TERM

# Wait for the server to take connections (xdpyinfo comes with x11-utils).
for _ in $(seq 1 100); do
    DISPLAY=":$display" xdpyinfo >/dev/null 2>&1 && break
    kill -0 "$server" 2>/dev/null || { echo "Xvfb :$display did not start" >&2; exit 1; }
    sleep 0.1
done

DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
