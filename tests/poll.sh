# Sourced by the end-to-end scripts of every window system: waiting for what must happen.

readonly POLL_INTERVAL=0.1 # seconds between two looks while waiting

# poll <seconds> <command> [arguments...]: runs it until it succeeds, for at most that long.
poll() {
    local tries
    tries=$(awk -v seconds="$1" -v interval="$POLL_INTERVAL" \
        'BEGIN { print int(seconds / interval) }')
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep "$POLL_INTERVAL"
    done
    return 1
}
