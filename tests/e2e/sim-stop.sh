#!/bin/sh
# Stops what tests/e2e/sim-start.sh STATE-DIR started (only those processes).
set -u

[ $# -eq 1 ] || { echo "usage: $0 STATE-DIR" >&2; exit 2; }
for name in site host; do
    pidfile=$1/$name.pid
    [ -f "$pidfile" ] || continue
    pid=$(cat "$pidfile")
    case $pid in
    '' | *[!0-9]*) ;;
    *) kill "$pid" 2>/dev/null ;;
    esac
    rm -f "$pidfile"
done
exit 0
