#!/usr/bin/env bash
# A frantic player on the real window: 60 s of presses all over it at about 25 a second (the
# field, the birds, the marker, "Load Gun", the labels and the counters), the dialog answered
# Yes whenever it comes. The game must live through it, write nothing to standard error but the
# line of a player without sound, show the marker of a shot bird now and then (the presses shoot)
# and, unless memory is not to be checked (sanitizers keep freed memory), its own memory must grow
# by less than 1 MiB after the first 10 s, or after the first dialog if that comes later: the
# first dialog takes memory once.
# Its own memory is what it holds privately (heap, stacks, shared images); pages of library
# code that the first dialog brings in from disk are not. While the dialog is open the presses
# stay clear of it. Runs inside an X server without a window manager.
set -u
source "$(dirname "$0")/lib.sh"
zappling=$1
close_window=$2
round_end_probe=$3
check_memory=${4:-check-memory}

keep_clear_of_the_dialog "$round_end_probe"
start "$zappling"
window=$(window_named Zappling)
[ -n "$window" ] || fail "no window named Zappling appeared"

private_kib() { awk '/^(RssAnon|RssShmem):/ { sum += $2 } END { print sum }' "/proc/$pid/status"; }
resident_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }
marker_shows() { window_picture "$window" | field_look | grep -q " marker "; }

expect_alive() {
    kill -0 "$pid" 2>/dev/null && return 0
    wait "$pid"
    fail "the game ended after $1 s, with exit status $?"
}

# Memory is weighed from 10 s on, and from the first dialog on if that comes later.
time_for_the_base_line() {
    [ "$second" -ge 10 ] || return 1
    [ -z "$base_second" ] || ((dialogs_at_base == 0 && dialogs > 0))
}

dialogs=0 seconds_with_marker=0 base_second=
for second in $(seq 60); do
    random_presses 25 0.035
    answer_dialog_if_open && dialogs=$((dialogs + 1))
    expect_alive "$second"
    marker_shows && seconds_with_marker=$((seconds_with_marker + 1))
    if time_for_the_base_line; then
        base_second=$second dialogs_at_base=$dialogs
        private_at_base=$(private_kib) resident_at_base=$(resident_kib)
    fi
done
private_at_end=$(private_kib)
echo "presses: $((60 * 25)), dialogs answered: $dialogs," \
    "seconds with the marker up: $seconds_with_marker"
echo "private memory at $base_second s: $private_at_base KiB, at 60 s: $private_at_end KiB"
echo "resident memory at $base_second s: $resident_at_base KiB, at 60 s: $(resident_kib) KiB"

[ "$seconds_with_marker" -gt 0 ] || fail "no press shot a bird: the marker never showed"
growth=$((private_at_end - private_at_base))
if [ "$check_memory" = check-memory ] && [ "$growth" -ge 1024 ]; then
    fail "its memory grew by $growth KiB after $base_second s"
fi
wrote_errors && fail "it wrote to standard error"
"$close_window" "$window"
expect_clean_exit
echo "PASS: 60 s of frantic play"
