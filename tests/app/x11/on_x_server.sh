#!/usr/bin/env bash
# Runs a test program on the X server that xvfb-run gives it, with no window
# manager or under openbox, and tells the program which in QEL_TEST_WINDOW_MANAGER:
#   xvfb-run ... bash on_x_server.sh none|openbox <program> [arguments]
set -uo pipefail
wm="$1"
shift
export QEL_TEST_WINDOW_MANAGER="$wm"
if [ "$wm" = none ]; then
  exec "$@"
fi

# openbox runs its start-up command once it manages the screen.
ready="$(mktemp -u)"
openbox --sm-disable --startup "touch $ready" &
manager=$!
until [ -e "$ready" ]; do
  kill -0 "$manager" 2>/dev/null || { echo "openbox did not start" >&2; exit 1; }
  sleep 0.05
done
rm -f "$ready"
status=0
"$@" || status=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
exit "$status"
