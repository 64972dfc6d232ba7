# Sourced by the end-to-end scripts of every window system: where the program under test writes,
# and failing with what it wrote.

output=$(mktemp)
errors=$(mktemp)
pid= # the program under test, once started

# The program's sounds go to a sound server that is not there, as for a player who has none: no
# test sounds on the desk of whoever runs it, and wherever the tests run, standard error has the
# one line that such a player reads.
export PULSE_SERVER=unix:/nonexistent/zappling-sound-server
readonly NO_SOUND_LINE="zappling: no sound: no sound output found"

# Whether the program wrote more to standard error than the line of a player without sound.
wrote_errors() { [ -s "$errors" ] && [ "$(cat "$errors")" != "$NO_SOUND_LINE" ]; }

# fail <message>: says what failed, what the program wrote and whatever else the script's own
# tell_more_on_failure adds, then ends the program and the script.
fail() {
    echo "FAIL: $*"
    echo "--- standard output:"
    cat "$output"
    echo "--- standard error:"
    cat "$errors"
    if declare -F tell_more_on_failure >/dev/null; then tell_more_on_failure; fi
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null
    exit 1
}
