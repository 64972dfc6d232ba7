#!/usr/bin/env bash
# The real dialog on Wayland, answered from the keyboard: Return plays on, and No (Alt+N) ends
# the program at once with status 0, with nothing after the dialog run and nothing on standard
# error.
set -u
source "$(dirname "$0")/session.sh"
probe=$1
start_compositor "$2" "$3"

readonly PRESS_X=150 PRESS_Y=100 # the middle of the probe's window

# ask_and_answer <keys...>: presses the window and answers the dialog that opens.
ask_and_answer() {
    press $((left + PRESS_X)) $((top + PRESS_Y))
    [ -n "$(window_named Question)" ] || fail "the dialog did not open"
    poll 5 window_has_focus Question || fail "the dialog did not take the keyboard"
    type_keys "$@"
}

came_back_once() {
    [ "$(count_lines "came back")" -eq 1 ]
}

start "$probe"
read -r left top _ <<<"$(window_named "Dialog probe")"
[ -n "${top:-}" ] || fail "the probe's window did not appear"

ask_and_answer Return
poll 5 came_back_once || fail "Return did not answer the dialog"
kill -0 "$pid" 2>/dev/null || fail "Return ended the program"

ask_and_answer +Alt_L n -Alt_L
expect_clean_exit
came_back_once || fail "code after the dialog ran after No"
expect_quiet_errors
echo "PASS: Return played on, No ended the program at once with status 0"
