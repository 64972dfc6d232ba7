# Sourced by the end-to-end scripts of every window system: where the program under test writes,
# and failing with what it wrote.

output=$(mktemp)
errors=$(mktemp)
pid= # the program under test, once started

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
