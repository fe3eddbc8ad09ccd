# Runs an end-to-end test script under openbox: starts the window manager on the
# test's X display, waits until it has taken the display (its mark on the root
# window), runs the script with its arguments and says so to it in E2E_WM.
#   bash with_openbox.sh <test script> <program> <source tree> <scratch folder>
set -uo pipefail
script="$1"
shift
log="$3.openbox.log"
mkdir -p "$(dirname "$log")"
# The packaged configuration, whatever the user's own says.
openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$log" 2>&1 &
wm=$!
deadline=$((SECONDS + ${E2E_LIMIT:-30}))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
  if ! kill -0 "$wm" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
    echo "FAIL: openbox did not start" >&2
    cat "$log" >&2
    exit 1
  fi
  sleep 0.1
done
E2E_WM=openbox bash "$script" "$@"
result=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$result"
