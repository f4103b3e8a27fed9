#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang and runs them. Not part of the test command;
# tests/fuzz_corpus replays the committed corpora in every test run. Needs clang
# (apt-get install clang).
#
#   bash fuzz/run.sh [TARGET|all] [SECONDS] [BUILD_DIR]   defaults: all, 300 s each, build-fuzz/
#   bash fuzz/run.sh SECONDS [BUILD_DIR]                   the older form: all targets
#
# Targets: frame_reader ticket_answer socket_packet start_time (fuzz/<target>_fuzzer.cpp).
# Each target's working corpus, BUILD_DIR/corpus/<target>/, starts from the committed
# fuzz/corpus/<target>/ and is kept for the next run. Inputs that crash or break an
# invariant land in BUILD_DIR/findings/<target>/; a target stops at its first one.
# The log of each run is BUILD_DIR/logs/<target>.log.
#
# Two targets at once: build first, then start two runs with one target each
# (they share the build folder but not their corpora).
#
# To fold what a run found back into the committed corpus, keeping only inputs that
# reach something new:
#   mkdir fresh && cp fuzz/corpus/T/* fresh/
#   BUILD_DIR/fuzz_T -merge=1 fresh BUILD_DIR/corpus/T      # then copy the new files of fresh/
set -euo pipefail
cd "$(dirname "$0")/.."
all_targets=(frame_reader ticket_answer socket_packet start_time)

if [[ ${1:-} =~ ^[0-9]+$ ]]; then
  set -- all "$@"
fi
which=${1:-all}
seconds=${2:-300}
build=${3:-build-fuzz}
if [[ $which == all ]]; then
  targets=("${all_targets[@]}")
elif [[ " ${all_targets[*]} " == *" $which "* ]]; then
  targets=("$which")
else
  echo "unknown target '$which'; one of: all ${all_targets[*]}" >&2
  exit 2
fi

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" "${targets[@]/#/fuzz_}"

status=0
summary=()
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  log="$build/logs/$target.log"
  mkdir -p "$corpus" "$findings" "$build/logs"
  # Never overwrite what an earlier run grew; committed seeds are only added.
  cp -n fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
  echo "== $target: $seconds s, log in $log"
  if ! "$build/fuzz_$target" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1; then
    status=1
  fi
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  summary+=("$(printf '%-14s execs %-10s corpus %-6s findings %s' "$target" "${execs:-?}" \
    "$(find "$corpus" -type f | wc -l)" "$(find "$findings" -type f | wc -l)")")
done

printf '%s\n' "${summary[@]}"
if [[ $status -ne 0 ]]; then
  echo "a target stopped on a finding: see $build/findings/ and the logs" >&2
fi
exit $status
