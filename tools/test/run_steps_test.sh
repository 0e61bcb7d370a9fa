#!/usr/bin/env bash
# The main job's step runner: a failing step ends the run with its name and its own message,
# non-zero, and no later step runs; a run whose steps all pass says it finished.
set -uo pipefail
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/steps" "$work/build"
printf 'echo first > "$2/first"\n' > "$work/steps/10-first.sh"
printf 'echo "20-broken: the filter failed on text.xps" >&2\nexit 1\n' > "$work/steps/20-broken.sh"
printf 'echo later > "$2/later"\n' > "$work/steps/30-later.sh"
status=0
bash "$runner" "$work/build" "$work/out" "$work/steps" > "$work/stdout" 2> "$work/stderr"
got=$?
fail() { echo "run_steps_test: $*"; status=1; }
[ "$got" -ne 0 ] || fail "a failing step gave exit 0"
grep -q "step 20-broken.sh failed" "$work/stderr" || fail "the failed step is not named: $(cat "$work/stderr")"
grep -q "the filter failed on text.xps" "$work/stderr" || fail "the step's message is lost"
[ -f "$work/out/first" ] || fail "the first step did not run"
[ ! -e "$work/out/later" ] || fail "a step after the failed one ran"
! grep -q "finished" "$work/stdout" || fail "a failed run says it finished"
rm "$work/steps/20-broken.sh"
bash "$runner" "$work/build" "$work/out" "$work/steps" > "$work/stdout" 2> "$work/stderr" || fail "a passing run failed"
grep -q "sample run finished" "$work/stdout" || fail "a passing run does not say it finished"
[ -f "$work/out/later" ] || fail "the last step did not run"
[ "$status" -eq 0 ] && echo "run_steps_test: failing steps end the main job by name"
exit "$status"
