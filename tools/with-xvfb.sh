#!/usr/bin/env bash
# Runs a command on an X server of its own: tools/with-xvfb.sh <command> [args...]
# The server is started here (-displayfd picks a free display number and
# reports it once the server accepts clients) and stopped here by its process
# id, whatever the command's outcome; the command's exit status is returned.
set -euo pipefail

display_file=$(mktemp)
Xvfb -displayfd 5 -screen 0 1600x1200x24 -nolisten tcp 5>"$display_file" 2>/dev/null &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; rm -f "$display_file"' EXIT
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
[ -s "$display_file" ] || { echo "Xvfb did not start" >&2; exit 1; }

DISPLAY=":$(head -n1 "$display_file")" "$@"
