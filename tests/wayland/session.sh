# Sourced by the Wayland end-to-end scripts: starts a headless sway of their own, runs the program
# under test in it, finds its windows, presses, types, looks at the screen, and fails with what
# the program wrote. sway refuses to run as root, so under root (as in CI) the compositor and
# every client of it run as an unprivileged user, in a runtime directory of that user's own.
set -u

readonly SCREEN_WIDTH=1024 SCREEN_HEIGHT=768
readonly UNPRIVILEGED_USER=nobody
source "$(dirname "${BASH_SOURCE[0]}")/../poll.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../fail.sh"

wl_press= wl_keys=
# The layout of the seat's keyboard, as XKB names it; a test may choose another before it starts.
LAYOUT=us VARIANT=
runtime_dir=$(mktemp -d)
compositor_log=$(mktemp)
compositor_pid=
holder_pids=()

# "${as_user[@]}" <command> [arguments...]: runs it as the user the compositor runs as, in the
# same process, so that a command put in the background has the pid that $! tells.
as_user=()
[ "$(id -u)" -eq 0 ] &&
    as_user=(setpriv --reuid="$UNPRIVILEGED_USER" --regid="$(id -g "$UNPRIVILEGED_USER")"
             --clear-groups --)

# What fail adds to the program's output.
tell_more_on_failure() {
    echo "--- the compositor's log, last lines:"
    tail -n 20 "$compositor_log"
}

stop_compositor() {
    [ -n "$compositor_pid" ] || return 0
    kill "$compositor_pid" 2>/dev/null
    timeout 5 tail --pid="$compositor_pid" -f /dev/null || kill -9 "$compositor_pid" 2>/dev/null
    wait "$compositor_pid" 2>/dev/null
}

clean_up() {
    [ -n "$pid" ] && { kill -9 "$pid" && wait "$pid"; } 2>/dev/null
    [ ${#holder_pids[@]} -gt 0 ] && kill "${holder_pids[@]}" 2>/dev/null
    stop_compositor
    rm -rf "$runtime_dir"
    rm -f "$compositor_log" "$output" "$errors"
}
trap clean_up EXIT

compositor_listens() {
    local sockets=("$runtime_dir"/sway-ipc.*.sock)
    [ -S "${sockets[0]}" ] || return 1
    export SWAYSOCK=${sockets[0]}
    "${as_user[@]}" swaymsg -t get_outputs >/dev/null 2>&1
}

# hold <command> [arguments...]: runs it as the user in the background, disowned, so that ending
# it at the end is no news for this shell to report.
hold() {
    "${as_user[@]}" "$@" >/dev/null 2>&1 &
    holder_pids+=($!)
    disown $!
}

seat_has_pointer_and_keyboard() {
    "${as_user[@]}" swaymsg -t get_inputs |
        jq -e 'map(.type) | index("pointer") != null and index("keyboard") != null' >/dev/null
}

# start_compositor <wl_press>: one output of SCREEN_WIDTH x SCREEN_HEIGHT with nothing else on it
# (no bar, no wallpaper, no X server) and sway's default layout, changed only so that a window is
# where the tree says from the moment it shows up there:
# - no borders: sway maps a window bare, and moves it down for a title bar once the window has
#   agreed to be decorated;
# - no atomic layout (-Dnoatomic): sway otherwise puts a new window in its place only once the
#   window has drawn itself anew for it, which Qt skips when nothing changed, or failing that
#   after 200 ms; until then, presses meant for the window miss it.
# The seat has no devices of its own, and a seat that gains a pointer or a keyboard only with a
# press or a key tells its clients too late for that press or key: a virtual pointer and a
# keyboard are held on it from before the program starts.
start_compositor() {
    wl_press=$1 wl_keys=$2
    [ "$(id -u)" -eq 0 ] && chown "$UNPRIVILEGED_USER:" "$runtime_dir"
    chmod 700 "$runtime_dir"
    export XDG_RUNTIME_DIR=$runtime_dir HOME=$runtime_dir QT_QPA_PLATFORM=wayland
    unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
    printf '%s\n' "output HEADLESS-1 resolution ${SCREEN_WIDTH}x${SCREEN_HEIGHT} position 0 0" \
        "xwayland disable" "default_border none" "default_floating_border none" \
        >"$runtime_dir/sway.conf"
    "${as_user[@]}" env WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway -Dnoatomic --config "$runtime_dir/sway.conf" >"$compositor_log" 2>&1 &
    compositor_pid=$!
    poll 10 compositor_listens || fail "sway did not start within 10 s"
    local displays=("$runtime_dir"/wayland-[0-9])
    export WAYLAND_DISPLAY=${displays[0]##*/}
    hold "$wl_press" --hold
    hold "$wl_keys" "$LAYOUT" "$VARIANT" hold
    poll 10 seat_has_pointer_and_keyboard || fail "no pointer and keyboard on the seat within 10 s"
}

# start <program> [arguments...]: runs it in the background, as a client of the compositor.
start() {
    "${as_user[@]}" "$@" >"$output" 2>"$errors" &
    pid=$!
}

# Prints "<x> <y> <width> <height> <type>" of the mapped window with exactly this title: its
# client area in output pixels, and floating_con or con as sway floats or tiles it.
window_now() {
    "${as_user[@]}" swaymsg -t get_tree | jq -r -e --arg title "$1" 'first(.. | objects
        | select(.name == $title and .pid != null and .visible and .window_rect.width > 0)
        | [.rect.x + .window_rect.x, .rect.y + .window_rect.y,
           .window_rect.width, .window_rect.height, .type] | join(" "))'
}

# Like window_now, waiting up to 20 s for the window.
window_named() {
    poll 20 window_now "$1" >/dev/null && window_now "$1"
}

window_has_focus() {
    "${as_user[@]}" swaymsg -t get_tree |
        jq -e --arg title "$1" 'any(.. | objects; .name == $title and .focused)' >/dev/null
}

# press <x> <y>: one left press at that point of the output.
press() {
    "${as_user[@]}" "$wl_press" "$1" "$2" || fail "could not press at $1,$2"
}

# type_keys <wl_keys steps...>: types them on a virtual keyboard that then stays on the seat
# until the end. When the seat's keyboard goes away, sway makes the next new keyboard the seat's
# at once, before that keyboard has a keymap, and tells the window that there is none, which Qt
# 6.8 reports on standard error. A keyboard with a keymap is on the seat from before the program
# starts, as a player's is, and none ever leaves: what the keys did, the caller polls for.
type_keys() {
    hold "$wl_keys" "$LAYOUT" "$VARIANT" "$@" hold
}

# close_window <title>: asks the window with exactly this title to close, as its close button does.
close_window() {
    "${as_user[@]}" swaymsg "[title=\"^$1\$\"] kill" >/dev/null || fail "no window $1 to close"
}

# black_run <x> <y> <width> <height>: looks at a line of the screen one pixel thick and prints
# "<offset> <length>" of the first run of black pixels on it, or nothing when there is none.
# Black here is darker than any colour of the birds' pictures, each of which has a channel at 26
# or above.
black_run() {
    "${as_user[@]}" grim -g "$1,$2 $3x$4" -t ppm - | tail -c $(($3 * $4 * 3)) |
        od -An -v -tu1 -w3 |
        awk '{ black = $1 < 16 && $2 < 16 && $3 < 16 }
             black && !seen { seen = 1; start = NR - 1 }
             black && !ended { run++ }
             !black && seen { ended = 1 }
             END { if (seen) print start, run }'
}

# count_lines <pattern>: how many lines of the program's standard output hold it.
count_lines() {
    grep -c "$1" "$output"
}

# Waits up to 10 s for the program to end, then checks that it ended with status 0.
expect_clean_exit() {
    timeout 10 tail --pid="$pid" -f /dev/null || fail "the program did not end within 10 s"
    wait "$pid"
    local status=$?
    pid=
    [ "$status" -eq 0 ] || fail "exit status $status"
}

expect_quiet_errors() {
    wrote_errors && fail "it wrote to standard error"
    return 0
}
