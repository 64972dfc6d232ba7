# Sourced by the end-to-end scripts: runs the program under test in the background, finds its
# windows, and fails with what it wrote.

export XDG_RUNTIME_DIR=$(mktemp -d)
output=$(mktemp)
errors=$(mktemp)
pid=

# start <program> [arguments...]
start() {
    "$@" >"$output" 2>"$errors" &
    pid=$!
}

fail() {
    echo "FAIL: $*"
    echo "--- standard output:"
    cat "$output"
    echo "--- standard error:"
    cat "$errors"
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
    exit 1
}

# The id of the visible window with exactly this title, waiting up to 20 s for it.
window_named() {
    timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}

# The game's dialog opens centred over the window, maybe in the middle of a run of presses.
# Random presses never go to this middle part, so that none meant for the game lands on the
# dialog's "No".
readonly clear_left=100 clear_top=100 clear_right=505 clear_bottom=320

in_clear_zone() { (($1 >= clear_left && $1 < clear_right && $2 >= clear_top && $2 < clear_bottom)); }

# random_presses <count> <pause>: presses on the game $window in one xdotool call, a pause in
# seconds after each: mostly anywhere, often on "Load Gun" so that the gun is seldom empty for
# long, sometimes on the labels and counters.
random_presses() {
    local chain=() x y
    for _ in $(seq "$1"); do
        case $((RANDOM % 10)) in
            0 | 1) x=$((150 + RANDOM % 140)) y=$((35 + RANDOM % 18)) ;; # Load Gun
            2) x=$((10 + RANDOM % 85)) y=$((10 + RANDOM % 40)) ;;       # labels, counters
            *)
                x=$((RANDOM % 605)) y=$((RANDOM % 426))
                while in_clear_zone "$x" "$y"; do x=$((RANDOM % 605)) y=$((RANDOM % 426)); done
                ;;
        esac
        chain+=(mousemove --window "$window" "$x" "$y" click --delay 0 1 sleep "$2")
    done
    xdotool "${chain[@]}"
}

# The dialog's corners, relative to the game $window, must lie in the part kept clear.
check_dialog_in_clear_zone() {
    local X Y WIDTH HEIGHT wx wy
    eval "$(xdotool getwindowgeometry --shell "$window")"
    wx=$X wy=$Y
    eval "$(xdotool getwindowgeometry --shell "$1")"
    local left=$((X - wx)) top=$((Y - wy))
    in_clear_zone "$left" "$top" && in_clear_zone $((left + WIDTH - 1)) $((top + HEIGHT - 1)) ||
        fail "the dialog at $left,$top, $WIDTH x $HEIGHT, reaches out of the part kept clear"
}

# Answers Yes with the Return key if the end-of-round dialog is open; fails if it is open and
# the keyboard cannot reach it.
answer_dialog_if_open() {
    local dialog
    dialog=$(xdotool search --onlyvisible --name '^Congratulations$' 2>/dev/null | head -n 1)
    [ -n "$dialog" ] || return 1
    check_dialog_in_clear_zone "$dialog"
    wait_for_focus "$dialog" || fail "the dialog did not take the keyboard focus"
    xdotool key Return
}

# Waits up to 5 s for this window to have the keyboard focus.
wait_for_focus() {
    for _ in $(seq 50); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to 10 s for the program to end, then checks that it ended with status 0.
expect_clean_exit() {
    timeout 10 tail --pid="$pid" -f /dev/null || fail "the program did not end within 10 s"
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || fail "exit status $status"
}
