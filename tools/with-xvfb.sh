#!/usr/bin/env bash
# Runs one command on a private Xvfb display and stops the server afterwards, so tests that open
# windows never depend on the caller's DISPLAY. The display number is drawn at random from 100 up
# and retried while taken, which keeps parallel test runs from racing for one; low numbers stay free
# because JUCE connects to ":0.0" when DISPLAY is unset, and tests meant to run without any X server
# must not find one of ours there.
set -uo pipefail

if ! command -v Xvfb > /dev/null; then
    echo "with-xvfb.sh: Xvfb is missing (Debian package xvfb; tools/install-deps.sh installs it)" >&2
    exit 1
fi

fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/display"

display=""
for attempt in $(seq 20); do
    # -displayfd writes the number once the server accepts clients, or closes when it gives up.
    Xvfb ":$((100 + RANDOM % 29900))" -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
        3> "$fifo_dir/display" 2> "$fifo_dir/xvfb.log" &
    xvfb_pid=$!
    if read -r -t 20 display < "$fifo_dir/display" && [ -n "$display" ]; then
        break
    fi
    display=""
    kill "$xvfb_pid" 2> /dev/null
    wait "$xvfb_pid" 2> /dev/null
done

if [ -z "$display" ]; then
    echo "with-xvfb.sh: Xvfb did not start" >&2
    cat "$fifo_dir/xvfb.log" >&2
    exit 1
fi

DISPLAY=":$display" "$@"
status=$?
kill "$xvfb_pid" 2> /dev/null
wait "$xvfb_pid" 2> /dev/null
exit "$status"
