#!/usr/bin/env bash
# While the dialog is open the window takes no press, and closing the window ends the program
# at once with status 0, without letting the code after the dialog run. Runs inside an X server.
set -u
probe=$1
close_window=$2

export XDG_RUNTIME_DIR=$(mktemp -d)
output=$(mktemp)
"$probe" >"$output" 2>/dev/null &
pid=$!

fail() {
    echo "FAIL: $*"
    echo "its output:"
    cat "$output"
    kill -9 "$pid" 2>/dev/null
    exit 1
}

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Dialog probe$' | head -n 1)
[ -n "$window" ] || fail "the probe's window did not appear"
xdotool mousemove --window "$window" 150 100 click 1
timeout 10 xdotool search --sync --onlyvisible --name '^Question$' >/dev/null ||
    fail "the dialog did not open"
xdotool mousemove --window "$window" 20 20 click 1 # must not reach the window
sleep 0.5
"$close_window" "$window"
timeout 10 tail --pid="$pid" -f /dev/null || fail "the program did not end after closing"
wait "$pid"
status=$?

[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(grep -c asking "$output")" -eq 1 ] || fail "a press reached the window behind the dialog"
grep -q "came back" "$output" && fail "the code after the dialog ran"
echo "PASS: one dialog, no press behind it, and closing ended the program with status 0"
