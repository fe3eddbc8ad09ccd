# Runs a test command under openbox: starts the window manager on the test's X
# display, waits until it has taken the display (its mark on the root window),
# runs the command and says so to it in E2E_WM.
#   bash with_openbox.sh <command> [arguments]
set -uo pipefail
log="$(mktemp)"
# The packaged configuration, whatever the user's own says.
openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$log" 2>&1 &
wm=$!
deadline=$((SECONDS + ${E2E_LIMIT:-30}))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  if ! kill -0 "$wm" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
    echo "FAIL: openbox did not start" >&2
    cat "$log" >&2
    rm -f "$log"
    exit 1
  fi
  sleep 0.1
done
E2E_WM=openbox "$@"
result=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
rm -f "$log"
exit "$result"
