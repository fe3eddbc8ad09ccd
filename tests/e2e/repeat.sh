#!/usr/bin/env bash
# Runs the end-to-end tests again and again to find the ones that fail only now
# and then. Each run goes through CTest, so every test sees exactly what CI gives
# it: its own X server, the window manager of its variant, the helpers, the
# platform and the sanitizers' options.
#   bash tests/e2e/repeat.sh <build dir> <rounds> [test ...]
# A test is named as CTest names it (e2e_test_mouse, e2e_openbox_test_mouse), or by
# its script (test_mouse) for both variants; with none named, every end-to-end test
# runs. Prints a line for each failed run (its output and scratch folder are kept
# under <build dir>/e2e-repeat/) and the count of runs and failures; fails if any
# failed. Two of these may run side by side on different build folders, not on one.
set -uo pipefail
build="$(cd "$1" && pwd)"
rounds="$2"
shift 2
tests=()
for name in "$@"; do
  case "$name" in
    e2e_*) tests+=("$name") ;;
    *) tests+=("e2e_$name" "e2e_openbox_$name") ;;
  esac
done
[ ${#tests[@]} -gt 0 ] ||
  tests=($(ctest --test-dir "$build" -N -L e2e | sed -n 's/^ *Test *#[0-9]*: *\(e2e_[a-z_]*\)$/\1/p'))
[ ${#tests[@]} -gt 0 ] || { echo "no end-to-end tests in $build" >&2; exit 1; }

out="$build/e2e-repeat"
rm -rf "$out"
mkdir -p "$out"
runs=0 failures=0
for round in $(seq 1 "$rounds"); do
  for test in "${tests[@]}"; do
    runs=$((runs + 1))
    log="$out/$test.$round.log"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" -R "^$test\$" --output-on-failure >"$log" 2>&1 &&
      grep -q "100% tests passed" "$log" && { rm -f "$log"; continue; }
    failures=$((failures + 1))
    cp -r "$build/tests/e2e/${test#e2e_}" "$out/$test.$round" 2>/dev/null
    echo "round $round, $test: $(grep -m1 '^FAIL' "$log" || echo "did not pass, see $log")"
  done
done
echo "$runs runs, $failures failed"
[ "$failures" = 0 ]
