# Sourced by the end-to-end scripts: runs the program under test in the background, finds its
# windows, and fails with what it wrote.

source "$(dirname "${BASH_SOURCE[0]}")/../poll.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../fail.sh"

export XDG_RUNTIME_DIR=$(mktemp -d)
# The game keeps the player's pace: a folder of the test's own, so that no earlier game's changes it.
export XDG_CONFIG_HOME=$(mktemp -d)

# start <program> [arguments...]
start() {
    "$@" >"$output" 2>"$errors" &
    pid=$!
}

# The id of the visible window with exactly this title, waiting up to 20 s for it.
window_named() {
    timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -n 1
}

# The game's dialog opens centred over the window, maybe in the middle of a run of presses.
# Random presses never go to the part of the window that it covers, so that none meant for the
# game lands on the dialog's "No". keep_clear_of_the_dialog measures that part.
clear_left= clear_top= clear_right= clear_bottom=

in_clear_zone() { (($1 >= clear_left && $1 < clear_right && $2 >= clear_top && $2 < clear_bottom)); }

# geometry_in <window> <other window>: "<left> <top> <width> <height>" of the other window,
# counted from the first one's corner.
geometry_in() {
    local X Y WIDTH HEIGHT wx wy
    eval "$(xdotool getwindowgeometry --shell "$1")"
    wx=$X wy=$Y
    eval "$(xdotool getwindowgeometry --shell "$2")"
    echo "$((X - wx)) $((Y - wy)) $WIDTH $HEIGHT"
}

# keep_clear_of_the_dialog <round_end_probe>: the part of the game window that the end-of-round
# dialog covers, as the probe shows it in the game's own window with the game's own font. Run
# before the game starts: both windows have the game's title.
keep_clear_of_the_dialog() {
    local probe_pid probe_window dialog width height
    "$1" >/dev/null 2>"$errors" &
    probe_pid=$!
    probe_window=$(window_named Zappling)
    [ -n "$probe_window" ] || fail "the round's end probe showed no window"
    xdotool mousemove --window "$probe_window" 400 300 click 1
    dialog=$(window_named Congratulations)
    [ -n "$dialog" ] || fail "the round's end probe showed no dialog"
    read -r clear_left clear_top width height <<<"$(geometry_in "$probe_window" "$dialog")"
    clear_right=$((clear_left + width)) clear_bottom=$((clear_top + height))
    kill "$probe_pid"
    wait "$probe_pid" 2>/dev/null
    echo "the dialog covers $width x $height px at $clear_left,$clear_top: no random press there"
}

# The random presses are the same on every run, so that a failure can be played again.
RANDOM=1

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
    local left top width height
    read -r left top width height <<<"$(geometry_in "$window" "$1")"
    in_clear_zone "$left" "$top" && in_clear_zone $((left + width - 1)) $((top + height - 1)) ||
        fail "the dialog at $left,$top, $width x $height, reaches out of the part kept clear"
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

has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }

# Waits up to 5 s for this window to have the keyboard focus.
wait_for_focus() { poll 5 has_focus "$1"; }

# Waits up to 10 s for the program to end, then checks that it ended with status 0.
expect_clean_exit() {
    timeout 10 tail --pid="$pid" -f /dev/null || fail "the program did not end within 10 s"
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || fail "exit status $status"
}
