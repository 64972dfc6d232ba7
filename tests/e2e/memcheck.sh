#!/usr/bin/env bash
# The real binary under valgrind's memcheck for 20 s of presses: no invalid read or write, no
# use of an uninitialised value, and nothing definitely lost from the game's own code. Closing
# the window ends it with status 0. Runs inside an X server.
set -u
source "$(dirname "$0")/lib.sh"
zappling=$1
close_window=$2
suppressions=$3
round_end_probe=$4
log=$(mktemp)

keep_clear_of_the_dialog "$round_end_probe"

start valgrind --tool=memcheck --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite --show-leak-kinds=definite --track-origins=yes \
    --child-silent-after-fork=yes \
    --suppressions="$suppressions" --log-file="$log" "$zappling"

report() {
    echo "--- valgrind:"
    cat "$log"
}

window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Zappling$' | head -n 1)
[ -n "$window" ] || { report; fail "no window named Zappling appeared under valgrind"; }

end=$((SECONDS + 20))
while [ "$SECONDS" -lt "$end" ]; do
    random_presses 10 0.1
    answer_dialog_if_open
done

"$close_window" "$window"
timeout 120 tail --pid="$pid" -f /dev/null || { report; fail "it did not end after closing"; }
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { report; fail "valgrind found errors, or the exit status was $status"; }
grep -E "ERROR SUMMARY|definitely lost" "$log"
echo "PASS: 20 s under memcheck without errors"
