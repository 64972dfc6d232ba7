#!/usr/bin/env bash
# The real binary starts, shows its window, writes nothing to standard error but the line of a
# player without sound, and ends with status 0 when its window is closed in the middle of play,
# with the first bird up. Runs inside an X server.
set -u
source "$(dirname "$0")/lib.sh"
zappling=$1
close_window=$2

start "$zappling"
window=$(window_named Zappling)
[ -n "$window" ] || fail "no window named Zappling appeared"
a_bird_is_up() { window_picture "$window" | field_look | grep -qv "^none"; }
poll 10 a_bird_is_up || fail "no bird came up within 10 s"
"$close_window" "$window"
expect_clean_exit
wrote_errors && fail "it wrote to standard error"
echo "PASS: started, showed its window and ended with status 0 when closed"
