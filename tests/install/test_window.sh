# The installed program under Xvfb, started through its desktop entry from a
# folder outside the source and build trees: its main window appears, the about
# window shows both logos (resources compiled into the program), and it ends with
# exit code 0. Under strace it opens, or looks for, no file in either tree.
# Arguments: cmake, the build tree, the source tree, a scratch folder.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$source_dir/tests/e2e/lib.sh"
rm -rf "$4"
mkdir -p "$4"
E2E_SCRATCH="$(cd "$4" && pwd)"

# The Exec line read as the entry format says: a backslash in the value is
# written twice, and a quoted word is unquoted as the shell unquotes it.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
eval "command=(${exec_line//\\\\/\\})"
[ "${#command[@]}" = 1 ] && [ "${command[0]}" = "$prefix/bin/qel-viewer" ] ||
  e2e_fail "the entry's Exec line \"$exec_line\" does not start $prefix/bin/qel-viewer alone"
echo "ok: the entry starts the installed program, with no argument"

elsewhere="$scratch_prefix/elsewhere"
mkdir "$elsewhere"
trace="$E2E_SCRATCH/files.trace"
# LeakSanitizer cannot work in a traced process: the sanitizer build's leak check
# is left to the other tests.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"; fi
(cd "$elsewhere" &&
  exec env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb strace -f -qq -e trace=%file -o "$trace" "${command[@]}") \
  >"$E2E_SCRATCH/stdout.txt" 2>"$E2E_SCRATCH/stderr.txt" &
E2E_PID=$!
E2E_WID=$(e2e_wait_for e2e_window_named "^Qel-Viewer$") || e2e_fail "the installed program's main window did not appear"
echo "ok: the main window appears"

# The about window's image well (160 x 160 at 39, 52) holds the product logo, its
# canvas (100 x 50 at 0, 0) the maker's logo. The window's own picture is read
# from the X server.
shows_logos() {
  local shot="$E2E_SCRATCH/info.png" part="$E2E_SCRATCH/part.png" logos="$source_dir/resources/logos"
  xwd -id "$1" -silent | convert xwd:- "$shot" || return 1
  convert "$shot" -crop 160x160+39+52 +repage "$part" && looks_like "$part" "$logos/Qellogo160.jpg" &&
    convert "$shot" -crop 100x50+0+0 +repage "$part" && looks_like "$part" "$logos/Pellucor-100px.jpg" && return 0
  E2E_WHY="the about window differs from a logo by ${INSTALL_DIFF:-?}"
  return 1
}
e2e_focus "$E2E_WID"
xdotool key ctrl+i
info=$(e2e_wait_window "^Info$") || e2e_fail "Ctrl+I opened no about window"
e2e_wait_for shows_logos "$info" || e2e_fail "the about window does not show the logos: $E2E_WHY"
echo "ok: the about window shows the product logo and the maker's logo"
e2e_close "$info"
e2e_wait_gone "^Info$" || e2e_fail "the about window stayed open"

e2e_close "$E2E_WID"
e2e_wait_exit
[ "$E2E_EXIT" = "0" ] || e2e_fail "exit code $E2E_EXIT after closing the main window"
echo "ok: exit code 0 after closing the main window"

# The trace holds the start of the installed program, so it traced the program.
# strace quotes each path: a tree's path opens a quote, then ends it or goes on
# with a slash, as given or with its links resolved.
grep -qF "execve(\"$prefix/bin/qel-viewer\"" "$trace" || install_fail "strace did not trace the program: $trace"
trees=()
for tree in "$source_dir" "$build_dir" "$3" "$2"; do trees+=(-e "\"$tree\"" -e "\"$tree/"); done
if found=$(grep -F "${trees[@]}" "$trace"); then
  install_fail "the installed program looked into the source or build tree:
$(head -20 <<<"$found")"
fi
echo "ok: no file of the source or build tree opened or looked for ($(wc -l <"$trace") file calls traced)"
