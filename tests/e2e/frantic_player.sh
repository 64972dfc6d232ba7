#!/usr/bin/env bash
# A frantic player on the real window: 60 s of presses all over it at about 25 a second (the
# field, the birds, the marker, "Load Gun", the labels and the counters), the dialog answered
# Yes whenever it comes. The game must live through it, write nothing to standard error and,
# unless memory is not to be checked (sanitizers keep freed memory), its own memory must grow
# by less than 1 MiB after the first 10 s. Its own memory is what it holds privately (heap,
# stacks, shared images); pages of library code that the first dialog brings in from disk
# are not. While the dialog is open the presses stay clear of it. Runs inside an X server
# without a window manager.
set -u
source "$(dirname "$0")/lib.sh"
zappling=$1
close_window=$2
check_memory=${3:-check-memory}

start "$zappling"
window=$(window_named Zappling)
[ -n "$window" ] || fail "no window named Zappling appeared"

private_kib() { awk '/^(RssAnon|RssShmem):/ { sum += $2 } END { print sum }' "/proc/$pid/status"; }
resident_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status"; }

expect_alive() {
    kill -0 "$pid" 2>/dev/null && return 0
    wait "$pid"
    fail "the game ended after $1 s, with exit status $?"
}

dialogs=0
for second in $(seq 60); do
    random_presses 25 0.035
    answer_dialog_if_open && dialogs=$((dialogs + 1))
    expect_alive "$second"
    if [ "$second" -eq 10 ]; then
        private_at_10s=$(private_kib)
        resident_at_10s=$(resident_kib)
    fi
done
private_at_end=$(private_kib)
echo "presses: $((60 * 25)), dialogs answered: $dialogs"
echo "private memory at 10 s: $private_at_10s KiB, at 60 s: $private_at_end KiB"
echo "resident memory at 10 s: $resident_at_10s KiB, at 60 s: $(resident_kib) KiB"

growth=$((private_at_end - private_at_10s))
if [ "$check_memory" = check-memory ] && [ "$growth" -ge 1024 ]; then
    fail "its memory grew by $growth KiB after the first 10 s"
fi
[ -s "$errors" ] && fail "it wrote to standard error"
"$close_window" "$window"
expect_clean_exit
echo "PASS: 60 s of frantic play"
