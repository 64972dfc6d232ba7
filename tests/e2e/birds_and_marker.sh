#!/usr/bin/env bash
# The game's clock on the real window in an X server: the first bird comes up and gets away,
# counted as missed, and the marker of a shot bird goes when the marker's timer ticks.
set -u
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/watch_the_clock.sh"
zappling=$1
close_window=$2

look() { window_picture "$window" | field_look; }
press_at() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

started=$(now_ms)
start "$zappling"
window=$(window_named Zappling)
[ -n "$window" ] || fail "no window named Zappling appeared"
watch_the_clock "$started"
wrote_errors && fail "it wrote to standard error"
"$close_window" "$window"
expect_clean_exit
echo "PASS: the first bird came and went, counted as missed; the marker went at its timer's tick"
