#!/usr/bin/env bash
# On Wayland, while the dialog is open the window takes no press, and closing the window ends the
# program at once with status 0, without letting the code after the dialog run.
set -u
source "$(dirname "$0")/session.sh"
probe=$1
start_compositor "$2" "$3"

readonly PRESS_X=150 PRESS_Y=100 # the middle of the probe's window, where the dialog opens
readonly CORNER_X=20 CORNER_Y=20 # a corner of it the dialog leaves free

start "$probe"
read -r left top _ <<<"$(window_named "Dialog probe")"
[ -n "${top:-}" ] || fail "the probe's window did not appear"
press $((left + PRESS_X)) $((top + PRESS_Y))
read -r dialog_left dialog_top _ <<<"$(window_named Question)"
[ -n "${dialog_top:-}" ] || fail "the dialog did not open"
[ $((left + CORNER_X)) -lt "$dialog_left" ] && [ $((top + CORNER_Y)) -lt "$dialog_top" ] ||
    fail "the dialog covers the corner to press"
press $((left + CORNER_X)) $((top + CORNER_Y)) # must not reach the window

close_window "Dialog probe"
expect_clean_exit
[ "$(count_lines asking)" -eq 1 ] || fail "a press reached the window behind the dialog"
[ "$(count_lines "came back")" -eq 0 ] || fail "the code after the dialog ran"
expect_quiet_errors
echo "PASS: one dialog, no press behind it, and closing ended the program with status 0"
