#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the benchmark programs in Release (build-bench/) and runs every scenario,
# printing one table: scenario | budget | measured | baseline | ratio | pass/fail.
#   bash scripts/bench.sh [scenario…]     (read apply tick idle latency start memory scroll bigmemory finished switch stats outbox expo; default all)
# Needs the set-up of README (scripts/bootstrap.sh). The windows are real X windows
# on a virtual X server (xvfb-run) unless a display is already there.
# KDS_BENCH_IDLE_SECONDS (default 60) and KDS_BENCH_REFRESHES (default 1000) shorten
# the two long scenarios. The table is kept in build-bench/bench-table.md.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build-bench -DCMAKE_BUILD_TYPE=Release -DKDS_BUILD_BENCH=ON
grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' build-bench/CMakeCache.txt \
  || { echo "bench: build-bench is not a Release build" >&2; exit 1; }

export KDS_SOURCE_DIR=$PWD
# The program's console lines go to a log; the bench's own progress lines ("bench: …") show.
log=build-bench/bench.log
: > "$log"
scenarios=("$@")
[ ${#scenarios[@]} -gt 0 ] || scenarios=(read apply tick idle latency start memory scroll bigmemory finished switch stats outbox expo)
run=(build-bench/bin/kds_bench)
if [ -z "${DISPLAY:-}" ]; then
  run=(xvfb-run -a -s "-screen 0 1920x1080x24" "${run[@]}")
fi
echo "bench: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); console lines in $log" >&2
# Each scenario in a process of its own, so that none inherits another's memory or
# caches; their rows make one table.
table=build-bench/bench-table.md
: > "$table.rows"
status=0
for scenario in "${scenarios[@]}"; do
  "${run[@]}" "$scenario" 2> >(tee -a "$log" | grep --line-buffered '^bench:' >&2) > "$table.part" || status=1
  grep '^| [0-9]' "$table.part" >> "$table.rows" || true
done
{
  echo "| scenario | budget | measured | baseline | ratio | pass/fail |"
  echo "|---|---|---|---|---|---|"
  cat "$table.rows"
  echo
  echo "load after the run: $(cut -d' ' -f1-3 /proc/loadavg)"
} | tee "$table"
rm -f "$table.rows" "$table.part"
exit $status
