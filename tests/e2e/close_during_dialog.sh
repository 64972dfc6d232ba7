#!/usr/bin/env bash
# While the dialog is open the window takes no press, and closing the window ends the program
# at once with status 0, without letting the code after the dialog run. Runs inside an X server.
set -u
source "$(dirname "$0")/lib.sh"
probe=$1
close_window=$2

readonly PRESS_X=150 PRESS_Y=100 # the middle of the probe's window, where the dialog opens
readonly CORNER_X=20 CORNER_Y=20 # a corner of it the dialog leaves free

start "$probe"
window=$(window_named "Dialog probe")
[ -n "$window" ] || fail "the probe's window did not appear"
xdotool mousemove --window "$window" "$PRESS_X" "$PRESS_Y" click 1
dialog=$(window_named Question)
[ -n "$dialog" ] || fail "the dialog did not open"
read -r dialog_left dialog_top _ <<<"$(geometry_in "$window" "$dialog")"
[ "$CORNER_X" -lt "$dialog_left" ] && [ "$CORNER_Y" -lt "$dialog_top" ] ||
    fail "the dialog covers the corner to press"
xdotool mousemove --window "$window" "$CORNER_X" "$CORNER_Y" click 1 # must not reach the window
"$close_window" "$window" # the X server hands the press over first, then the close
expect_clean_exit
[ "$(grep -c asking "$output")" -eq 1 ] || fail "a press reached the window behind the dialog"
grep -q "came back" "$output" && fail "the code after the dialog ran"
echo "PASS: one dialog, no press behind it, and closing ended the program with status 0"
