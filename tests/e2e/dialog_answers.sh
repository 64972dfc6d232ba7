#!/usr/bin/env bash
# The real dialog answered from the keyboard: Escape plays on, No ends the program at once with
# status 0 and nothing after the dialog runs. Runs inside an X server.
set -u
probe=$1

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

# Presses the window and answers the dialog that opens with the keys given.
ask_and_answer() {
    xdotool mousemove --window "$window" 150 100 click 1
    dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^Question$' | head -n 1)
    [ -n "$dialog" ] || fail "the dialog did not open"
    xdotool windowfocus --sync "$dialog"
    xdotool key "$1"
}

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Dialog probe$' | head -n 1)
[ -n "$window" ] || fail "the probe's window did not appear"

ask_and_answer Escape
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "Escape ended the program"
[ "$(grep -c "came back" "$output")" -eq 1 ] || fail "Escape did not answer the dialog"

ask_and_answer alt+n
timeout 10 tail --pid="$pid" -f /dev/null || fail "No did not end the program"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
[ "$(grep -c "came back" "$output")" -eq 1 ] || fail "code after the dialog ran after No"
echo "PASS: Escape played on, No ended the program at once with status 0"
