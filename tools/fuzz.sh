#!/usr/bin/env bash
# Runs fuzz targets built in BUILD (make fuzz): each for SECONDS seconds, or until RUNS executions
# when RUNS > 0, in JOBS processes that share one working corpus (BUILD/corpus/TARGET, grown from
# fuzz/corpus/TARGET), with fuzz/dict/TARGET.dict when there is one. Prints each target's
# executions summed over its processes; stops at the first fault, whose input is kept in
# BUILD/artifacts.
#   tools/fuzz.sh BUILD SECONDS RUNS JOBS TARGET...
set -uo pipefail
build=$1 seconds=$2 runs=$3 jobs=$4
shift 4
mkdir -p "$build/artifacts" "$build/logs"
for t in "$@"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  if [ -d "fuzz/corpus/$t" ]; then cp -n "fuzz/corpus/$t"/* "$corpus/" 2>/dev/null || true; fi
  # Long enough for the nesting cap (256) and the board's side limit, with room to spare.
  args=(-max_len=1048576 -rss_limit_mb=4096 -timeout=20 -print_final_stats=1 "-artifact_prefix=$build/artifacts/$t-")
  if [ -f "fuzz/dict/$t.dict" ]; then args+=("-dict=fuzz/dict/$t.dict"); fi
  if [ "$runs" -gt 0 ]; then
    args+=("-runs=$(((runs + jobs - 1) / jobs))")
  else
    args+=("-max_total_time=$seconds")
  fi
  rm -f "$build/logs/$t".*.log
  start=$(date +%s)
  pids=()
  for j in $(seq 1 "$jobs"); do
    ASAN_OPTIONS=detect_leaks=0 "./$build/fuzz_$t" "$corpus" "${args[@]}" >"$build/logs/$t.$j.log" 2>&1 &
    pids+=($!)
  done
  failed=0
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  executions=$(cat "$build/logs/$t".*.log | awk '/^stat::number_of_executed_units:/ {n += $2} END {print n + 0}')
  rss=$(cat "$build/logs/$t".*.log | awk '/^stat::peak_rss_mb:/ {if ($2 > m) m = $2} END {print m + 0}')
  echo "== $t: $executions executions in $jobs process(es), $(($(date +%s) - start)) s, peak $rss MB"
  if [ "$failed" -ne 0 ]; then
    grep -h -E "==[0-9]+==ERROR|SUMMARY|Test unit written|deadly signal|Timeout|out-of-memory" "$build/logs/$t".*.log
    echo "fuzz: $t failed; logs in $build/logs/$t.*.log"
    exit 1
  fi
done
