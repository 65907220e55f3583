#!/bin/sh
# Run by the test suite: one benchmark run with its check made to fail (BREVANE_BENCH_FAIL_CHECK)
# must end the benchmark program with status 1, naming the check, rather than pass or crash.
# $1: the benchmark program.
out="$(BREVANE_BENCH_FAIL_CHECK=1 "$1" --benchmark_filter='BM_ManyKeysRead/1000$' \
  --benchmark_min_time=0.01 2>&1)"
status=$?
printf '%s\n' "$out"
if [ "$status" -ne 1 ]; then
  echo "the benchmark program ended with status $status, not 1"
  exit 1
fi
if ! printf '%s\n' "$out" | grep -q 'benchmark check failed: BM_ManyKeysRead/1000: the object was not read whole'; then
  echo "the failed check was not named"
  exit 1
fi
