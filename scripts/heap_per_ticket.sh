#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where the memory held for finished tickets is: the bench's finished scenario run twice
# under heaptrack, ended at its two measuring points (1000 and 5000 tickets on the served
# list), and what was still allocated at each compared, by allocation site.
#   bash scripts/heap_per_ticket.sh [BENCH_BUILD_DIR=build-bench] [OUT=heap-out]
# The bench must be built first (scripts/bench.sh, or cmake --build BENCH_BUILD_DIR).
# Writes OUT/fewer.zst and OUT/more.zst (heaptrack data), OUT/diff.txt (heaptrack_print's
# leaks of more against fewer) and prints a table: bytes per finished ticket by where the
# allocation was made from.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
out=${2:-heap-out}
command -v heaptrack >/dev/null || { echo "heap: heaptrack is missing (scripts/bootstrap.sh)" >&2; exit 1; }
mkdir -p "$out"
out=$(realpath "$out")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export KDS_SOURCE_DIR=$PWD
for point in fewer more; do
  rm -f "$out/$point".*
  # The scenario's temporary folders are left behind by the early end: keep them in $tmp.
  TMPDIR=$tmp KDS_BENCH_HEAP_STOP=$point xvfb-run -a -s "-screen 0 1920x1080x24" \
    heaptrack -o "$out/$point" "$(realpath "$build")/bin/kds_bench" finished >"$out/$point.log" 2>&1
  heaptrack_print -f "$out/$point.zst" --flamegraph-cost-type leaked -F "$out/$point.stacks" >/dev/null
done
heaptrack_print -f "$out/more.zst" -d "$out/fewer.zst" -l -n 25 >"$out/diff.txt"

python3 - "$out/fewer.stacks" "$out/more.stacks" <<'EOF'
import re, sys
# Each stack line: "outermost;…;innermost BYTES". A stack is put under the first frame,
# from the allocation outwards, that names one of these; the rest under its innermost
# frame that is not the allocator's.
groups = [
    ("texts decoded from the answer (QString)", r"Reader::decode|Reader::text"),
    ("ticket items (ItemList)", r"ItemList"),
    ("ticket sections (SectionData)", r"SectionData"),
    ("list of shared ticket records", r"shared_ptr"),
    ("ticket records (OrderList)", r"KotModelReader::read|OrderList"),
    ("served list records (FinishedTicket)", r"CountAnswer|FinishedTicket"),
    ("copies of a list (TicketFilter)", r"TicketFilter"),
    ("statistics", r"ServiceStatistics|ServedCsv|StatsPage|DayFigures|TimeSummary"),
    ("layouts of cards (LayoutCache, CardLayout)", r"LayoutCache|CardLayout|CardGeometry|TextLines|MasonryIndex"),
    ("painting buffers", r"QRasterPaintEngine|QImageData|QBackingStore|CardPainter"),
    ("board model", r"BoardModel|TicketBoard|BoardView|BoardController"),
    ("KOT model", r"KotModel|HomeController"),
    ("JSON document of an answer", r"QJsonDocument|QJsonValue|QJsonObject|QJsonArray|QCborValue|QJsonPrivate"),
    ("answer bytes", r"AnswerReader|QNetworkReply|QIODevice"),
]
def load(path):
    sums = {}
    for line in open(path):
        stack, _, size = line.rstrip("\n").rpartition(" ")
        frames = [frame for frame in stack.split(";") if frame]
        name = None
        for frame in reversed(frames):
            for label, pattern in groups:
                if re.search(pattern, frame):
                    name = label
                    break
            if name:
                break
        if not name:
            inner = [f for f in frames if not f.startswith("0x")
                     and not re.search(r"malloc|operator new|realloc|calloc|QArrayData|QArrayDataPointer", f)]
            name = "other: " + (inner[-1][:70] if inner else "frames without a name")
        sums[name] = sums.get(name, 0) + int(size)
    return sums
fewer, more = load(sys.argv[1]), load(sys.argv[2])
tickets = 4000
rows = sorted(((more.get(k, 0) - fewer.get(k, 0), k) for k in set(fewer) | set(more)), reverse=True)
shown = [(d, k) for d, k in rows if abs(d) >= tickets][:12]
total = sum(d for d, _ in rows)
print("| held from | bytes per finished ticket |")
print("|---|---:|")
for delta, name in shown:
    print(f"| {name} | {delta / tickets:.0f} |")
print(f"| all others | {(total - sum(d for d, _ in shown)) / tickets:.0f} |")
print(f"| **heap held in all, (5000 − 1000) / 4000** | **{total / tickets:.0f}** |")
print(f"\nheap still allocated at the two points: {sum(fewer.values()) / 1024 / 1024:.1f} MB and {sum(more.values()) / 1024 / 1024:.1f} MB")
EOF
