#!/usr/bin/env bash
# The real dialog answered from the keyboard: Escape plays on, No ends the program at once with
# status 0 and nothing after the dialog runs. Runs inside an X server without a window manager,
# where nobody but the program itself gives the dialog the keyboard focus.
set -u
source "$(dirname "$0")/lib.sh"
probe=$1

# Presses the window and answers the dialog that opens with the keys given.
ask_and_answer() {
    xdotool mousemove --window "$window" 150 100 click 1
    local dialog
    dialog=$(window_named Question)
    [ -n "$dialog" ] || fail "the dialog did not open"
    wait_for_focus "$dialog" || fail "the dialog did not take the keyboard focus"
    xdotool key "$1"
}

start "$probe"
window=$(window_named "Dialog probe")
[ -n "$window" ] || fail "the probe's window did not appear"

came_back_once() { [ "$(grep -c "came back" "$output")" -eq 1 ]; }

ask_and_answer Escape
poll 5 came_back_once || fail "Escape did not answer the dialog"
kill -0 "$pid" 2>/dev/null || fail "Escape ended the program"

ask_and_answer alt+n
expect_clean_exit
came_back_once || fail "code after the dialog ran after No"
echo "PASS: Escape played on, No ended the program at once with status 0"
