#!/usr/bin/env bash
# A frantic player on the real window: 60 s of presses all over it at about 25 a second (the
# field, the birds, the marker, "Load Gun", the labels and the counters), the dialog answered
# Yes whenever it comes. The game must live through it, write nothing to standard error and,
# unless memory is not to be checked (sanitizers keep freed memory), its own memory must grow
# by less than 1 MiB after the first 10 s. Its own memory is what it holds privately (heap,
# stacks, shared images); pages of library code that the first dialog brings in from disk
# are not. Runs inside an X server.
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

# One second of presses, in one xdotool call: mostly anywhere in the window, often on the
# button so that the gun is seldom empty for long, sometimes on the labels and counters.
second_of_presses() {
    local chain=() x y
    for _ in $(seq 25); do
        case $((RANDOM % 10)) in
            0 | 1) x=$((150 + RANDOM % 140)) y=$((35 + RANDOM % 18)) ;; # Load Gun
            2) x=$((10 + RANDOM % 85)) y=$((10 + RANDOM % 40)) ;;       # labels, counters
            *) x=$((RANDOM % 605)) y=$((RANDOM % 426)) ;;
        esac
        chain+=(mousemove --window "$window" "$x" "$y" click --delay 0 1 sleep 0.035)
    done
    xdotool "${chain[@]}"
}

answer_dialog_if_open() {
    local dialog
    dialog=$(xdotool search --onlyvisible --name '^Congratulations$' 2>/dev/null | head -n 1)
    if [ -n "$dialog" ]; then
        xdotool windowfocus --sync "$dialog" key Return
        dialogs=$((dialogs + 1))
    fi
}

dialogs=0
for second in $(seq 60); do
    second_of_presses
    answer_dialog_if_open
    kill -0 "$pid" 2>/dev/null || fail "the game died after $second s"
    if [ "$second" -eq 10 ]; then
        private_at_10s=$(private_kib)
        resident_at_10s=$(resident_kib)
    fi
done
private_at_end=$(private_kib)
echo "dialogs answered: $dialogs"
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
