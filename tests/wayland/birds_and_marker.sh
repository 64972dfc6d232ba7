#!/usr/bin/env bash
# The game's clock on the real window on Wayland: the first bird comes up and gets away, counted
# as missed, and the marker of a shot bird goes when the marker's timer ticks.
set -u
source "$(dirname "$0")/session.sh"
source "$(dirname "$0")/../e2e/watch_the_clock.sh"
zappling=$1
start_compositor "$2" "$3"

look() { "${as_user[@]}" grim -g "$left,$top ${width}x$height" -t ppm - | field_look; }
press_at() { press $((left + $1)) $((top + $2)); }

started=$(now_ms)
start "$zappling"
read -r left top width height _ <<<"$(window_named Zappling)"
[ -n "${height:-}" ] || fail "no window named Zappling appeared"
watch_the_clock "$started"
expect_quiet_errors
close_window Zappling
expect_clean_exit
echo "PASS: the first bird came and went, counted as missed; the marker went at its timer's tick"
