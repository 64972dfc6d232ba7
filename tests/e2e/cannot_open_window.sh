#!/usr/bin/env bash
# Without a display to open its window on, the game says so in one line on standard error and
# ends with status 1: no abort, no core file, no advice to reinstall.
set -u
zappling=$1
failed=0

# An X display number that no server answers.
free_display() {
    local n=97
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    echo ":$n"
}
unanswered=$(free_display)
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT

# expect <case> <the line on standard error> <environment settings>...
expect() {
    local case=$1 line=$2 errors status
    shift 2
    errors=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE "$@" \
        "$zappling" 2>&1 >/dev/null)
    status=$?
    if [ "$status" -ne 1 ] || [ "$errors" != "$line" ]; then
        echo "FAIL: $case: exit status $status, standard error:"
        echo "$errors"
        failed=1
    fi
}

expect "no display set" \
    "zappling: cannot open the game window: neither DISPLAY nor WAYLAND_DISPLAY is set"
expect "an X display that nobody answers" \
    "zappling: cannot open the game window: cannot connect to display $unanswered" \
    DISPLAY="$unanswered"
expect "a Wayland session whose display nobody answers" \
    "zappling: cannot open the game window: cannot connect to Wayland display wayland-97; DISPLAY is not set" \
    XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-97 XDG_RUNTIME_DIR="$runtime"

[ "$failed" -eq 0 ] && echo "PASS: one line and status 1 whenever no window can be opened"
exit "$failed"
