# Sourced by the end-to-end tests of the game's clock on a real display, X11 or Wayland: they
# start the game, then call watch_the_clock, having defined
#   look           prints what field_look reads from a picture of the game's client area now
#   press_at <x> <y>  presses the left button at that point of the client area
#   fail <why>     ends the test
# With no press, the first bird comes up 1.5 s after start-up and gets away a second later,
# counted under "Missed:". Then a bird is shot, and the marker it leaves goes when the marker's
# timer ticks, 10 s after start-up. No timer may tick early on any machine: those bounds are
# exact, but for the paint of a bird that comes up, which a loaded machine may make late. On the
# late side the bounds leave room for a machine that starts, ticks and paints late.

readonly FIRST_BIRD_MS=1500 BIRD_STAYS_MS=1000 MARKER_TIMER_MS=10000
readonly START_UP_MARGIN_MS=5000 # start-up under sanitizers, on a machine busy with other work
readonly LATE_MARGIN_MS=3000     # a tick or a picture that comes late on such a machine
readonly PAINTED_LATE_MS=200     # a bird painted late looks up for that much less than its second
readonly LOOK_INTERVAL=0.05      # seconds between two looks

now_ms() {
    local microseconds=${EPOCHREALTIME/./}
    echo $((microseconds / 1000))
}

# One look at the window: sets picture_x, picture_y, marker, killed and missed (see field_look),
# and look_began, look_ended in ms.
take_look() {
    look_began=$(now_ms)
    read -r picture_x picture_y marker killed missed <<<"$(look)"
    look_ended=$(now_ms)
    [ -n "${missed:-}" ] || fail "could not take a look at the window"
}

# watch_until <deadline in ms> <condition> [arguments...]: looks until the condition holds, and
# fails unless it holds at a look that ended by the deadline. Afterwards not_yet_began is when
# the last look at which it did not hold began (or when watching began).
watch_until() {
    local deadline=$1
    shift
    not_yet_began=$(now_ms)
    while take_look; do
        "$@" && { [ "$look_ended" -le "$deadline" ]; return; }
        [ "$look_ended" -lt "$deadline" ] || return 1
        not_yet_began=$look_began
        sleep "$LOOK_INTERVAL"
    done
}

a_picture_is_up() { [ "$picture_x" != none ]; }
the_marker_shows() { [ "$marker" = marker ]; }
the_marker_is_gone() { [ "$marker" = no-marker ]; }

# "Missed:" showing other than "Killed:", which shows 0, and the bird gone from where it was. A
# bird may rest for no time at all and come straight back, elsewhere: the field need not clear.
gone_and_counted() {
    [ "$missed" != "$killed" ] && [ "$picture_x $picture_y" != "$first_bird_at" ]
}

# Presses on a bird in sight until the marker shows, and "Killed:" with it.
shoot_a_bird() {
    the_marker_shows && [ "$killed" != "$zero" ] && return 0
    a_picture_is_up && ! the_marker_shows && press_at "$picture_x" "$picture_y"
    return 1
}

# watch_the_clock <start>: the game was started at <start> (now_ms just before).
watch_the_clock() {
    local start=$1
    watch_until $((start + FIRST_BIRD_MS + START_UP_MARGIN_MS)) a_picture_is_up ||
        fail "no bird came up within $((FIRST_BIRD_MS + START_UP_MARGIN_MS)) ms of start-up"
    local up_seen=$look_ended up_from=$not_yet_began
    first_bird_at="$picture_x $picture_y" zero=$killed
    [ "$up_seen" -ge $((start + FIRST_BIRD_MS)) ] ||
        fail "a bird came up $((up_seen - start)) ms after start-up," \
            "before its timer's $FIRST_BIRD_MS"

    watch_until $((up_seen + BIRD_STAYS_MS + LATE_MARGIN_MS)) gone_and_counted ||
        fail "the first bird did not go, counted under Missed:, within" \
            "$((BIRD_STAYS_MS + LATE_MARGIN_MS)) ms (field: $picture_x $picture_y)"
    [ $((look_ended - up_from)) -ge $((BIRD_STAYS_MS - PAINTED_LATE_MS)) ] ||
        fail "the first bird stayed at most $((look_ended - up_from)) ms, not its second"
    local missed_after_the_first_bird=$missed

    watch_until $((start + MARKER_TIMER_MS)) shoot_a_bird ||
        fail "no bird could be shot before the marker's timer ticked"
    [ "$killed" = "$missed_after_the_first_bird" ] ||
        fail "Missed: did not show 1 after the first bird, as Killed: shows 1 now"

    watch_until $((start + MARKER_TIMER_MS + START_UP_MARGIN_MS)) the_marker_is_gone ||
        fail "the marker did not go within $((MARKER_TIMER_MS + START_UP_MARGIN_MS)) ms of start-up"
    [ "$look_ended" -ge $((start + MARKER_TIMER_MS)) ] ||
        fail "the marker went $((look_ended - start)) ms after start-up, before its timer's tick"
}
