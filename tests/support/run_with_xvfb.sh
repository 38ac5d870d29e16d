#!/usr/bin/env bash
# Runs one command against a private Xvfb server and stops the server after.
# Usage: [XVFB_DEPTH=16] run_with_xvfb.sh COMMAND [ARGS...]   (depth 24 unless set)
set -u
source "$(dirname "$0")/x_session.sh"

start_xvfb
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$@"
