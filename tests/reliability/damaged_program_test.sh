#!/usr/bin/env bash
# A test build of the program around a damaged window table must refuse to
# start: the expected message on stderr, a non-zero status, and no report
# from the sanitizers.
#
#   damaged_program_test.sh <program> <expected stderr text>
set -u
err="$(mktemp)"
trap 'rm -f "$err"' EXIT
QT_QPA_PLATFORM=offscreen timeout 60 "$1" 2>"$err" >/dev/null
status=$?
fail() { echo "FAIL: $*" >&2; sed 's/^/  program: /' "$err" >&2; exit 1; }
[ "$status" != 0 ] || fail "exit status 0"
[ "$status" != 124 ] || fail "still running after 60 s"
grep -qF -- "$2" "$err" || fail "stderr does not say: $2"
grep -qE 'Sanitizer|runtime error:' "$err" && fail "the sanitizers reported a fault"
echo "ok: status $status, $(grep -F -- "$2" "$err")"
