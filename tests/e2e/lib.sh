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

# Waits up to 10 s for the program to end, then checks that it ended with status 0.
expect_clean_exit() {
    timeout 10 tail --pid="$pid" -f /dev/null || fail "the program did not end within 10 s"
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || fail "exit status $status"
}
