#!/usr/bin/env bash
# While the dialog is open the window takes no press, and closing the window ends the program
# at once with status 0, without letting the code after the dialog run. Runs inside an X server.
set -u
source "$(dirname "$0")/lib.sh"
probe=$1
close_window=$2

start "$probe"
window=$(window_named "Dialog probe")
[ -n "$window" ] || fail "the probe's window did not appear"
xdotool mousemove --window "$window" 150 100 click 1
[ -n "$(window_named Question)" ] || fail "the dialog did not open"
xdotool mousemove --window "$window" 20 20 click 1 # must not reach the window
sleep 0.5
"$close_window" "$window"
expect_clean_exit
[ "$(grep -c asking "$output")" -eq 1 ] || fail "a press reached the window behind the dialog"
grep -q "came back" "$output" && fail "the code after the dialog ran"
echo "PASS: one dialog, no press behind it, and closing ended the program with status 0"
