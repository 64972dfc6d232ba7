#!/usr/bin/env bash
# The real binary starts, shows its window, writes nothing to standard error, and ends with
# status 0 when its window is closed. Runs inside an X server (xvfb-run).
set -u
zappling=$1
close_window=$2

export XDG_RUNTIME_DIR=$(mktemp -d)
errors=$(mktemp)
"$zappling" 2>"$errors" &
pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Zappling$' | head -n 1)
if [ -z "$window" ]; then
    echo "FAIL: no window named Zappling appeared"
    kill "$pid"
    exit 1
fi
sleep 2 # let the first bird come up: closing must work in the middle of play
"$close_window" "$window"

if ! timeout 10 tail --pid="$pid" -f /dev/null; then
    echo "FAIL: the program did not end within 10 s of closing its window"
    kill -9 "$pid"
    exit 1
fi
wait "$pid"
status=$?
if [ "$status" -ne 0 ]; then
    echo "FAIL: exit status $status"
    exit 1
fi
if [ -s "$errors" ]; then
    echo "FAIL: it wrote to standard error:"
    cat "$errors"
    exit 1
fi
echo "PASS: started, showed its window and ended with status 0 when closed"
