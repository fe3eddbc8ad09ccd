# The real program under Xvfb beside another program's window (an xterm). Each of
# the program's own windows (Info by Ctrl+I, Debug by its button, OFF+ Export by
# Ctrl+H) is opened, the focus goes to the xterm and back into that window, which
# is then closed. Under a window manager the focus is then where the manager puts
# it, back on the xterm that had it before: the program asks for nothing. With
# none, the program gives it to its own window used last, the main window.
# Arguments: the program, the source tree, a scratch folder.
set -euo pipefail
source "$2/tests/e2e/lib.sh"
e2e_init "$@"

e2e_start "$program"
main="$E2E_WID"
xterm -T e2e-other -geometry 40x5+900+700 2>/dev/null &
other=$(e2e_wait_for e2e_window_named "^e2e-other$") || e2e_fail "the xterm did not appear"

# Opens a window of the program with $1 from the main window: keys, or "debug" for
# the button; prints the window's id once it holds the focus.
open_window() {
  local how="$1" title="$2"
  e2e_focus "$main"
  if [ "$how" = debug ]; then
    e2e_geometry "$main"
    xdotool mousemove $((E2E_X + 29 + 54)) $((E2E_Y + E2E_HEIGHT - 435 + 358 + 10)) click 1
  else
    xdotool key "$how"
  fi
  e2e_wait_window "$title" || e2e_fail "$how opened no \"$title\""
}

while read -r how title; do
  win=$(open_window "$how" "$title")
  e2e_focus "$other" || e2e_fail "the xterm did not get the focus"
  e2e_focus "$win" || e2e_fail "\"$title\" did not get the focus back from the xterm"
  if [ -n "${E2E_WM:-}" ]; then
    xdotool key alt+F4
  else
    e2e_close "$win"
  fi
  e2e_wait_gone "$title" || e2e_fail "\"$title\" did not close"
  if [ -n "${E2E_WM:-}" ]; then
    # Whatever the program and the window manager were to do about the close is
    # done once both have answered; the focus must still be on the xterm then.
    e2e_wait_for e2e_has_focus "$other" || e2e_fail "closing \"$title\" did not give the focus back to the xterm"
    e2e_settle "$main" || e2e_fail "the program or the window manager did not answer"
    e2e_has_focus "$other" || e2e_fail "after closing \"$title\", $E2E_WHY: the program took it from the xterm"
    echo "ok: closing \"$title\" leaves the focus where the window manager put it, on the xterm"
  else
    e2e_wait_for e2e_has_focus "$main" || e2e_fail "closing \"$title\" did not give the focus to the main window"
    echo "ok: closing \"$title\" gives the focus to the main window"
  fi
done <<'WINDOWS'
ctrl+i ^Info$
debug ^Debug$
ctrl+h ^OFF\+ Export$
WINDOWS

e2e_close "$main"
e2e_wait_exit
[ "$E2E_EXIT" = "0" ] || e2e_fail "exit code $E2E_EXIT after closing the main window"
echo "ok: exit code 0"
