#!/usr/bin/env bash
# The benchmark check holds medians against their targets: every target of a benchmark, exact
# names (run options such as "/iterations:3" aside) over prefixes, counters beside times, failed
# runs and benchmarks without a target, and the exit status a script relies on. Also reads every
# targets file of the checkout.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$root/scripts/bench-check"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

mkdir "$work/targets"
cat >"$work/targets/a.targets" <<'T'
# comments and blank lines are skipped

BM_Plan/buhlmann real_time 50 us
BM_Plan/buhlmann tissueUpdates 225 updates
BM_Key* real_time 16 ms
BM_KeyExact real_time 1 s
BM_StartUp real_time 2 s
BM_Iter/3 real_time 1 s
T
cat >"$work/met.json" <<'J'
{"benchmarks":[
{"run_name":"BM_Plan/buhlmann","run_type":"aggregate","aggregate_name":"mean","real_time":900,"time_unit":"us","tissueUpdates":900},
{"run_name":"BM_Plan/buhlmann","run_type":"aggregate","aggregate_name":"median","real_time":0.049,"time_unit":"ms","tissueUpdates":200},
{"run_name":"BM_KeyOne","run_type":"iteration","real_time":15,"time_unit":"ms"},
{"run_name":"BM_KeyExact","run_type":"iteration","real_time":900,"time_unit":"ms"},
{"run_name":"BM_Free","run_type":"iteration","real_time":3,"time_unit":"ms"},
{"run_name":"BM_StartUp/iterations:3/manual_time","run_type":"aggregate","aggregate_name":"median","real_time":1900,"time_unit":"ms"},
{"run_name":"BM_Iter/3/iterations:3","run_type":"aggregate","aggregate_name":"median","real_time":900,"time_unit":"ms"}
]}
J
out="$(python3 "$check" --targets "$work/targets" "$work/met.json")" || fail "all met: exit $?"
grep -q "BM_Plan/buhlmann .*real_time 49 us .*met" <<<"$out" || fail "median in the target's unit: $out"
grep -q "tissueUpdates 200 updates .*met" <<<"$out" || fail "counter: $out"
grep -q "BM_KeyExact .*real_time 0.9 s .*target <= 1 s .*met" <<<"$out" || fail "exact over prefix: $out"
grep -q "BM_Free .*no target" <<<"$out" || fail "no target: $out"
grep -q "BM_StartUp/iterations:3/manual_time .*real_time 1.9 s .*target <= 2 s .*met" <<<"$out" ||
    fail "run options aside: $out"
grep -q "BM_Iter/3/iterations:3 .*real_time 0.9 s .*met" <<<"$out" || fail "argument kept: $out"
grep -q "6 met, 0 missed" <<<"$out" || fail "count: $out"

cat >"$work/missed.json" <<'J'
{"benchmarks":[
{"run_name":"BM_Plan/buhlmann","run_type":"aggregate","aggregate_name":"median","real_time":60,"time_unit":"us","tissueUpdates":200},
{"run_name":"BM_KeyTwo","run_type":"iteration","error_occurred":true,"error_message":"no redraw"}
]}
J
rc=0
out="$(python3 "$check" --targets "$work/targets" "$work/missed.json")" || rc=$?
[ "$rc" -eq 1 ] || fail "a miss exits 1, not $rc"
grep -q "real_time 60 us .*MISSED" <<<"$out" || fail "miss shown: $out"
grep -q "BM_KeyTwo .*failed: no redraw" <<<"$out" || fail "failed run: $out"
grep -q "1 met, 2 missed" <<<"$out" || fail "miss count: $out"

echo 'BM_X real_time fast ms' >"$work/targets/bad.targets"
rc=0
out="$(python3 "$check" --targets "$work/targets" "$work/met.json")" || rc=$?
[ "$rc" -eq 2 ] && grep -q "bad.targets:1" <<<"$out" || fail "malformed file: exit $rc, $out"

# The checkout's own targets files parse.
rc=0
out="$(python3 "$check" "$work/met.json")" || rc=$?
[ "$rc" -ne 2 ] || fail "the checkout's targets files: $out"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "bench-check behaves"
