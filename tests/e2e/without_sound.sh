#!/usr/bin/env bash
# A player without sound plays on, told so in one line on standard error: the game finds no sound
# server, loses it in the middle of play, or meets one that takes the connection and never
# answers, or that stops answering in the middle of play, also while the game is quiet and its
# sound sleeps. Either way the birds keep coming, no other line is written, and the game ends
# with status 0 when its window is closed. Runs inside an X server.
set -u
source "$(dirname "$0")/lib.sh"
zappling=$1
close_window=$2
sound_server=$(dirname "$0")/sound_server.sh

look() { window_picture "$window" | field_look; }
a_bird_is_up() { look | grep -qv "^none"; }
the_field_changed() { [ "$(look)" != "$1" ]; }

# expect_only <line>: what the game wrote to standard error.
expect_only() {
    [ "$(cat "$errors")" = "$1" ] || fail "standard error is not just the line \"$1\""
}

find_the_window() {
    window=$(window_named Zappling)
    [ -n "$window" ] || fail "no window named Zappling appeared"
}

# play_on <why>: a bird comes up, and the field changes after it.
play_on() {
    poll 10 a_bird_is_up || fail "$1: no bird came up within 10 s"
    local field
    field=$(look)
    poll 10 the_field_changed "$field" || fail "$1: the field stayed as it was for 10 s"
}

start "$zappling"
find_the_window
play_on "no sound server"
"$close_window" "$window"
expect_clean_exit
expect_only "$NO_SOUND_LINE"

folder=$(mktemp -d)
server=
stop_the_server() {
    [ -n "$server" ] || return 0
    kill -CONT "$server" 2>/dev/null
    { kill "$server" && wait "$server"; } 2>/dev/null
    server=
}
trap 'stop_the_server; rm -rf "$folder"' EXIT
server_listens() { [ -S "$folder/socket" ]; }
start_the_server() {
    stop_the_server
    rm -rf "${folder:?}"/*
    "$sound_server" "$folder" &
    server=$!
    poll 10 server_listens || fail "the sound server did not start within 10 s"
}
told_no_sound() { [ -s "$errors" ]; }

start_the_server
PULSE_SERVER=unix:$folder/socket start "$zappling"
find_the_window
poll 10 a_bird_is_up || fail "no bird came up within 10 s"
{ kill -9 "$server"; wait "$server"; } 2>/dev/null
server=
play_on "the sound server gone"
"$close_window" "$window"
expect_clean_exit
expect_only "zappling: no sound: the sound output was lost"

start_the_server
kill -STOP "$server"
PULSE_SERVER=unix:$folder/socket start "$zappling"
find_the_window
play_on "a sound server that does not answer"
poll 20 told_no_sound || fail "no word of the sound server that does not answer within 20 s"
"$close_window" "$window"
expect_clean_exit
expect_only "zappling: no sound: the sound output does not answer"

start_the_server
PULSE_SERVER=unix:$folder/socket start "$zappling"
find_the_window
poll 10 a_bird_is_up || fail "no bird came up within 10 s"
kill -STOP "$server"
play_on "a sound server that stopped answering"
poll 30 told_no_sound || fail "no word of the sound server that stopped answering within 30 s"
play_on "a sound server that stopped answering, once told"
"$close_window" "$window"
expect_clean_exit
expect_only "zappling: no sound: the sound output does not answer"
# Stopped while the game is paused and quiet, so that its sound sleeps: the sound that wakes it
# holds the sound's thread up in the server, and the sounds after it (forty loads of the gun) wait
# for that thread, until so many wait that the game gives up on the sound.
start_the_server
PULSE_SERVER=unix:$folder/socket start "$zappling"
find_the_window
poll 10 a_bird_is_up || fail "no bird came up within 10 s"
xdotool windowfocus --sync "$window" key p
sleep 1 # the last sound over, the sound sleeps
kill -STOP "$server"
loads=()
for _ in $(seq 40); do loads+=(r); done
xdotool key p key --delay 20 "${loads[@]}"
poll 20 told_no_sound || fail "no word of the sound server that stopped answering while quiet within 20 s"
play_on "a sound server that stopped answering while the game was quiet"
"$close_window" "$window"
expect_clean_exit
expect_only "zappling: no sound: the sound output does not answer"
echo "PASS: without a sound server, after losing it, and with one that did not answer or stopped answering, in play or while quiet, the game played on and said so in one line"
