#!/usr/bin/env bash
# Runs one command on a private Xvfb display and stops the server afterwards, so tests that open
# windows never depend on the caller's DISPLAY. Xvfb picks a free display number itself
# (-displayfd), which keeps parallel test runs from racing for one.
set -uo pipefail

if ! command -v Xvfb > /dev/null; then
    echo "with-xvfb.sh: Xvfb is missing (Debian package xvfb; tools/install-deps.sh installs it)" >&2
    exit 1
fi

fifo_dir=$(mktemp -d)
trap 'rm -rf "$fifo_dir"' EXIT
mkfifo "$fifo_dir/display"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3> "$fifo_dir/display" 2> "$fifo_dir/xvfb.log" &
xvfb_pid=$!

display=""
if ! read -r -t 20 display < "$fifo_dir/display" || [ -z "$display" ]; then
    echo "with-xvfb.sh: Xvfb did not start" >&2
    cat "$fifo_dir/xvfb.log" >&2
    kill "$xvfb_pid" 2> /dev/null
    exit 1
fi

DISPLAY=":$display" "$@"
status=$?
kill "$xvfb_pid" 2> /dev/null
wait "$xvfb_pid" 2> /dev/null
exit "$status"
