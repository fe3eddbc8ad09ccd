# The real program under Xvfb, its syncs of files in the export folder held by a
# preloaded fsync (helpers/slow_fsync.cpp) that leaves a mark when it starts, waits
# until the test releases it, and leaves a mark when it is done. SIGTERM, SIGINT or
# SIGHUP, sent and taken while an export over an older file syncs, lets the export
# finish once released and the program end with 0, the new file complete and
# nothing else in the folder. A second signal during the sync ends the program at
# once, killed by it, the older file whole. A SIGHUP the program was started with
# ignored (as by nohup) stays ignored. A SIGTERM while Qt's question whether to
# replace the file is open (two dialogs' event loops inside the main one) ends the
# program with 0 and exports nothing.
# Arguments: the program, the source tree, a scratch folder.
set -euo pipefail
source "$2/tests/e2e/lib.sh"
e2e_init "$@"

data="$source_dir/tests/e2e/data"
out="$E2E_SCRATCH/out"
marks="$E2E_SCRATCH/marks"
target="$out/cube.off"
older="the older OFF file"

[ -f "${E2E_SLOW_FSYNC:-}" ] || e2e_fail "no slowed fsync in E2E_SLOW_FSYNC"

# Started in the background by a shell without job control, the program would
# ignore SIGINT; it gets the default action of each signal, or the ignoring given.
cat >"$E2E_SCRATCH/slow-sync.sh" <<SCRIPT
#!/usr/bin/env bash
exec env --default-signal=INT,TERM,HUP \${IGNORED:+--ignore-signal=\$IGNORED} \\
  LD_PRELOAD="$E2E_SLOW_FSYNC" SLOW_SYNC_FOLDER="$out" SLOW_SYNC_MARKS="$marks" "$program"
SCRIPT
chmod +x "$E2E_SCRATCH/slow-sync.sh"

# True while the signal $2 is pending for the process $1, not yet taken by a thread.
pending() {
  local mask
  mask=$(awk '/^ShdPnd:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (((16#$mask >> ($2 - 1)) & 1))
}

taken() {
  ! pending "$@"
}

folder_holds_only_target() {
  [ "$(ls -A "$out")" = "cube.off" ] || e2e_fail "$1: the folder holds: $(ls -A "$out" | tr '\n' ' ')"
}

# Starts the program (with the signals named in $1 ignored), loads the cube and
# exports it with Ctrl+E over the older file, up to Qt's question whether to
# replace it, open and holding the focus: its id goes to question.
start_export() {
  local main dialog
  rm -rf "$out" "$marks"
  mkdir -p "$out" "$marks"
  mkfifo "$marks/release"
  printf '%s\n' "$older" >"$target"
  export IGNORED="$1"
  e2e_start "$E2E_SCRATCH/slow-sync.sh"
  main="$E2E_WID"
  e2e_load_model "$main" "$model"
  e2e_focus "$main"
  xdotool key ctrl+e
  dialog=$(e2e_wait_window "^Save As$") || e2e_fail "no save dialog after Ctrl+E"
  question=$(e2e_replace_question "$dialog" "$target")
}

# Answers Yes to the question $1 and waits until the export's sync has begun.
# The sync then waits for release.
answer_yes_until_syncing() {
  e2e_focus "$1"
  xdotool key y
  e2e_wait_for test -f "$marks/syncing" || e2e_fail "the export did not reach its sync"
}

# Lets the held sync go on. The FIFO is opened for reading and writing, so that
# this never waits, whether the program still reads it or not.
release() {
  local fifo
  exec {fifo}<>"$marks/release"
  printf x >&"$fifo"
  exec {fifo}>&-
}

# Sends the signal $1 while the export syncs; the export finishes, the program
# ends with 0, the new file is complete and alone in its folder.
during_sync() {
  local name="$1" number
  number=$(kill -l "$name")
  start_export ""
  answer_yes_until_syncing "$question"
  pid="$E2E_PID"
  kill -s "$name" "$pid"
  e2e_wait_for taken "$pid" "$number" || e2e_fail "SIG$name was not taken"
  [ ! -e "$marks/synced" ] || e2e_fail "SIG$name: the sync ended before the signal was taken"
  release
  e2e_wait_exit
  [ "$E2E_EXIT" = "0" ] || e2e_fail "SIG$name during the sync: exit code $E2E_EXIT, not 0"
  [ -e "$marks/synced" ] || e2e_fail "SIG$name: the program ended before the sync"
  cmp "$target" "$data/cube.off" || e2e_fail "SIG$name: the exported file is not complete"
  folder_holds_only_target "SIG$name"
  echo "ok: SIG$name (signal $number) during the sync: the export finished, exit code 0, nothing else in the folder"
}

during_sync TERM
during_sync INT
during_sync HUP

# A second SIGTERM, once the first is taken, ends the program at once, during the
# sync; the older file stays whole (the temporary file may stay beside it).
start_export ""
answer_yes_until_syncing "$question"
pid="$E2E_PID"
kill -s TERM "$pid"
e2e_wait_for taken "$pid" 15 || e2e_fail "the first SIGTERM was not taken"
kill -s TERM "$pid"
e2e_wait_exit
[ "$E2E_EXIT" = "$((128 + 15))" ] || e2e_fail "a second SIGTERM: exit code $E2E_EXIT, not killed by SIGTERM"
[ ! -e "$marks/synced" ] || e2e_fail "a second SIGTERM: the program waited for the sync"
[ "$(cat "$target")" = "$older" ] || e2e_fail "a second SIGTERM: the older file was changed"
echo "ok: a second SIGTERM during the sync ends the program at once, killed by it; the older file stays whole"

# Started with SIGHUP ignored: a SIGHUP changes nothing, so a SIGTERM after it is
# the first signal and the export finishes with exit code 0.
start_export HUP
answer_yes_until_syncing "$question"
pid="$E2E_PID"
kill -s HUP "$pid"
kill -s TERM "$pid"
e2e_wait_for taken "$pid" 15 || e2e_fail "SIGTERM after the ignored SIGHUP was not taken"
[ ! -e "$marks/synced" ] || e2e_fail "SIGHUP ignored: the sync ended before the signals were taken"
release
e2e_wait_exit
[ "$E2E_EXIT" = "0" ] || e2e_fail "SIGHUP ignored, then SIGTERM: exit code $E2E_EXIT, not 0"
cmp "$target" "$data/cube.off" || e2e_fail "SIGHUP ignored: the exported file is not complete"
folder_holds_only_target "SIGHUP ignored"
echo "ok: a SIGHUP ignored at the start stays ignored"

# SIGTERM while the question is open: the dialogs' loops end, nothing is exported.
start_export ""
kill -s TERM "$E2E_PID"
e2e_wait_exit
[ "$E2E_EXIT" = "0" ] || e2e_fail "SIGTERM with the question open: exit code $E2E_EXIT, not 0"
[ ! -e "$marks/syncing" ] || e2e_fail "SIGTERM with the question open: the file was exported"
[ "$(cat "$target")" = "$older" ] || e2e_fail "SIGTERM with the question open: the older file was changed"
folder_holds_only_target "SIGTERM with the question open"
! grep "unhandled error" "$E2E_SCRATCH/stderr.txt" || e2e_fail "SIGTERM with the question open: an error was reported"
echo "ok: SIGTERM with the save dialog and its question open: exit code 0, nothing exported"
