#!/usr/bin/env bash
# Runs one window test on an X display of its own, so tests running side by
# side never share windows, pointer or focus. Xvfb picks a free display
# number itself (-displayfd), so starts at the same moment cannot collide,
# and only this test holds the display's cookie. Without Xvfb the test runs
# as it is (it skips without a display). Listing the tests needs no display.
set -uo pipefail

for arg in "$@"; do
    [[ $arg == --gtest_list_tests ]] && exec "$@"
done
if ! command -v Xvfb >/dev/null || ! command -v xauth >/dev/null; then
    exec "$@"
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/own-display.XXXXXX") || exit 1
xvfb_pid=
cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

# A cookie for any display number (the number is known only once the server runs).
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
echo "ffff 0000 0000 0012 $(printf MIT-MAGIC-COOKIE-1 | od -An -tx1 | tr -d ' \n') 0010 $cookie" |
    xauth -q -f "$dir/auth" nmerge - || exit 1

coproc XVFB { exec Xvfb -displayfd 1 -nolisten tcp -auth "$dir/auth" -screen 0 1280x720x24 2>"$dir/xvfb.log"; }
xvfb_pid=$XVFB_PID
# Xvfb writes the display number once it accepts connections.
if ! read -r display <&"${XVFB[0]}" || [[ -z $display ]]; then
    echo "own-display: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 1
fi

DISPLAY=":$display" XAUTHORITY="$dir/auth" "$@"
exit $?
