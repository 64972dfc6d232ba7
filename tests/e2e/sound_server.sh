#!/usr/bin/env bash
# sound_server.sh <folder>: a PulseAudio server of the test's own, in the foreground until it is
# killed: one sink, "out", that plays to nowhere and whose monitor a test records, and a socket,
# <folder>/socket, for PULSE_SERVER=unix:<folder>/socket. Nothing else: no sound card, no session
# bus, no autospawn, and its home and runtime folders inside <folder>, so that it never meets the
# server of whoever runs the tests. Its log is <folder>/server.log.
set -eu
folder=$1
mkdir -p "$folder/home" "$folder/runtime"
chmod 700 "$folder/runtime"
export HOME=$folder/home XDG_RUNTIME_DIR=$folder/runtime
exec pulseaudio -n --daemonize=no --exit-idle-time=-1 --system=false --use-pid-file=no \
    --log-target="file:$folder/server.log" \
    --load="module-null-sink sink_name=out rate=48000" \
    --load="module-native-protocol-unix socket=$folder/socket auth-anonymous=1"
