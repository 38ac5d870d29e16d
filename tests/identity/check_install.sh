#!/bin/sh
# Installs the build into an empty prefix and checks the desktop install: the
# program, a valid desktop entry and the icon at both hicolor sizes.
# Usage: check_install.sh CMAKE BUILD_DIR PREFIX
set -u
cmake=$1
build=$2
prefix=$3
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install" >&2; exit 1; }

[ -x "$prefix/bin/gelmor" ] || fail "bin/gelmor missing or not executable"

entry="$prefix/share/applications/gelmor.desktop"
if [ -f "$entry" ]; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $entry"
    grep -qx 'Exec=gelmor' "$entry" || fail "the entry does not start gelmor"
    grep -qx 'Icon=gelmor' "$entry" || fail "the entry does not name the gelmor icon"
else
    fail "share/applications/gelmor.desktop missing"
fi

# A PNG's width and height stand big-endian at bytes 16 to 23.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8 }'; }
for size in 16 32; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/gelmor.png"
    if [ ! -f "$icon" ]; then
        fail "$icon missing"
    elif [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" != "89504e470d0a1a0a" ]; then
        fail "$icon is not a PNG"
    elif [ "$(png_size "$icon")" != "${size}x${size}" ]; then
        fail "$icon is $(png_size "$icon"), not ${size}x${size}"
    fi
done

[ "$failures" -eq 0 ] && echo "install tree complete"
exit "$failures"
