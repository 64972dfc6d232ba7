#!/usr/bin/env bash
# The real binary on Wayland: its window floats at its own size, the ammunition bar is drawn in
# its place, a press on the field takes one shot off the bar, "Load Gun" lengthens it, the game's
# keys shoot (the top row by its place, on a French keyboard too), pause and load, the program
# writes nothing on standard error meanwhile, and closing the window ends it with status 0.
set -u
source "$(dirname "$0")/session.sh"
zappling=$1
start_compositor "$2" "$3"

# In window pixels (15 twips each). The bar's frame has its sides at x 147 and 292 and its top
# and bottom at y 5 and 28: a row and a column between them see the bar and nothing else of it.
readonly WINDOW_SIZE="605 426"
readonly BAR_LEFT=152 BAR_TOP=8 BAR_HEIGHT=17
readonly ROW_Y=16 ROW_FROM=149 ROW_TO=290
readonly COLUMN_X=160 COLUMN_FROM=6 COLUMN_TO=27
# 1005 twips at the start; 905 after one shot of 100; 1905 after loading, as that is under 1000.
readonly START_WIDTH=67 SHOT_WIDTH=60 LOADED_WIDTH=127
# 1805 after a shot by key, 2000 (full) after loading by key, as 1805 is over 1000.
readonly KEY_SHOT_WIDTH=120 FULL_WIDTH=133
# 1700 after three shots off the full bar.
readonly PLACES_SHOT_WIDTH=113
readonly FIELD_X=400 FIELD_Y=300      # far from the status area
readonly LOAD_GUN_X=220 LOAD_GUN_Y=44 # the middle of "Load Gun"

# black_line <x> <y> <width> <height> <from>: "<first> <length>" of the black run on that line
# of the window, <first> counted from the window's edge like <from>; "none" without one.
black_line() {
    local run
    run=$(black_run $((left + $1)) $((top + $2)) "$3" "$4")
    [ -n "$run" ] || { echo none; return; }
    set -- $run "$5"
    echo "$(($3 + $1)) $2"
}

bar_row() {
    black_line "$ROW_FROM" "$ROW_Y" $((ROW_TO - ROW_FROM + 1)) 1 "$ROW_FROM"
}

bar_column() {
    black_line "$COLUMN_X" "$COLUMN_FROM" 1 $((COLUMN_TO - COLUMN_FROM + 1)) "$COLUMN_FROM"
}

bar_is() {
    [ "$(bar_row)" = "$BAR_LEFT $1" ]
}

# expect_bar <width> <when>: waits up to 5 s for the bar to be that wide.
expect_bar() {
    poll 5 bar_is "$1" || fail "$2: the bar's row reads '$(bar_row)', not '$BAR_LEFT $1'"
}

start "$zappling"
read -r left top width height type <<<"$(window_named Zappling)"
[ -n "${type:-}" ] || fail "no window named Zappling appeared"
[ "$width $height" = "$WINDOW_SIZE" ] || fail "the window is $width x $height, not $WINDOW_SIZE"
[ "$type" = floating_con ] || fail "sway tiles the window ($type) instead of floating it"

expect_bar "$START_WIDTH" "at the start"
[ "$(bar_column)" = "$BAR_TOP $BAR_HEIGHT" ] || fail "the bar's column reads '$(bar_column)'"

press $((left + FIELD_X)) $((top + FIELD_Y))
expect_bar "$SHOT_WIDTH" "after a press on the field"

press $((left + LOAD_GUN_X)) $((top + LOAD_GUN_Y))
expect_bar "$LOADED_WIDTH" "after Load Gun"

# The keys, typed on the seat's keyboard: 3 shoots (its bird, or the field), nothing while the
# game is paused, and R loads. Keys typed together come on one keyboard, none lost to the seat's
# change of keyboards.
type_keys 3
expect_bar "$KEY_SHOT_WIDTH" "after the key 3"
type_keys p 3
sleep 0.5
bar_is "$KEY_SHOT_WIDTH" || fail "the key 3 shot while the game was paused: '$(bar_row)'"
type_keys p r
expect_bar "$FULL_WIDTH" "after P and R"
# The birds' keys by their place, whatever the layout types there: on a French keyboard the
# top row's first three keys type &, é and " without Shift.
# Shift first, which the game leaves alone: the compositor hands the window the new keyboard's
# keymap with its first key, and the window may read that key by the keymap before.
LAYOUT=fr type_keys Shift_L sleep:200 ampersand eacute quotedbl
expect_bar "$PLACES_SHOT_WIDTH" "after the French keyboard's top row"

expect_quiet_errors
close_window Zappling
expect_clean_exit
echo "PASS: floating at $WINDOW_SIZE, the bar in place, shortened by a shot, lengthened by Load Gun, the keys shoot, pause and load, closed"
