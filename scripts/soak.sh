#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Soaks the home screen against the demo back office: a scripted cook works the live
# board while faults are injected, and memory, descriptors and UI stalls are sampled.
#   bash scripts/soak.sh [DURATION_MINUTES=120] [OUT=soak-out] [driver options…]
# Driver options (build-soak/bin/kds_soak --help): --fault-every S, --restart-every S,
# --sample-seconds S, --action-every-ms MS, --random-seed N, --stall-report-ms MS.
# Writes OUT/samples.csv, OUT/summary.md, OUT/stalls.md (what ran in each UI gap of 50 ms
# or more: --stall-report-ms), OUT/driver.log and OUT/soak.md, a section to paste into
# docs/reliability.md. Exits with the driver's status (4: descriptors grow).
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:-120}
out=${2:-soak-out}
shift $(($# < 2 ? $# : 2))

bash scripts/bootstrap.sh
# Release, like the kitchen's build; the tests are not needed here.
bash scripts/build.sh build-soak -DCMAKE_BUILD_TYPE=Release -DKDS_BUILD_SOAK=ON -DKDS_BUILD_TESTS=OFF

mkdir -p "$out"
echo "soak: $minutes minutes, output in $out/ (started $(date -u +%FT%TZ))" >&2
status=0
KDS_SOURCE_DIR=$PWD xvfb-run -a -s "-screen 0 1920x1080x24" \
  build-soak/bin/kds_soak --duration-minutes "$minutes" --out "$out" "$@" >"$out/driver.log" 2>&1 || status=$?

# One table row about every ten minutes (every minute for runs under half an hour),
# plus the first and the last sample.
step=600
[ "$(awk -v m="$minutes" 'BEGIN { print (m < 30) }')" = 1 ] && step=60
{
  echo "### Soak run of $(date -u +%F) ($minutes min)"
  echo
  echo "\`bash scripts/soak.sh $minutes $out${*:+ $*}\` on $(nproc) cores, Xvfb 1920×1080; driver exit status $status$( [ "$status" -ge 128 ] && echo " (killed by signal $((status - 128)))")."
  echo
  if [ -s "$out/samples.csv" ]; then
    echo "| Elapsed | RSS (MB) | FDs | Sockets | Tickets on board | Orders seen | Cook actions | Faults | Restarts | Worst stall in interval (ms) | Worst stall so far (ms) | Live connections |"
    echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
    awk -F, -v step="$step" '
      NR == 1 { for (i = 1; i <= NF; i++) col[$i] = i; next }
      function row() {
        printf "| %d:%02d | %.1f | %d | %d | %d | %d | %d | %d | %d | %s | %s | %s |\n",
          int($col["elapsed_s"] / 60), $col["elapsed_s"] % 60, $col["rss_kb"] / 1024, $col["fds"], $col["sockets"],
          $col["tickets_on_board"], $col["orders_seen"], $col["actions"], $col["faults"], $col["restarts"],
          $col["stall_ms"], $col["stall_max_ms"], ($col["live_connections"] < 0 ? "–" : $col["live_connections"])
      }
      { last = $0; if (NR == 2 || $col["elapsed_s"] >= next_at) { row(); printed = $0; next_at = (int($col["elapsed_s"] / step) + 1) * step } }
      END { if (last != printed) { $0 = last; row() } }' "$out/samples.csv"
    echo
  fi
  if [ -s "$out/summary.md" ]; then
    cat "$out/summary.md"
  else
    echo "- The driver wrote no summary; see $out/driver.log."
  fi
} >"$out/soak.md"

echo "soak: finished with status $status; section for docs/reliability.md in $out/soak.md; what ran in each long UI gap in $out/stalls.md" >&2
cat "$out/soak.md" >&2
exit "$status"
