#!/usr/bin/env bash
# Builds the frame reader's fuzz target with clang and runs it for a given time.
# Not part of the test command. Needs clang (apt-get install clang).
#
#   bash fuzz/run.sh [SECONDS] [BUILD_DIR]      defaults: 300 seconds, build-fuzz/
#
# Inputs that crash or break an invariant land in BUILD_DIR/findings/; the corpus it
# grows is kept in BUILD_DIR/corpus/ for the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
build=${2:-build-fuzz}

cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" fuzz_frame_reader

corpus="$build/corpus"
mkdir -p "$corpus" "$build/findings"
# Seeds in the sealed shape (first byte odd): an account under key 0, a deletion of
# key 0, a text value under a text key, and a value that holds nothing.
printf '\x01\x1b\x00\x00\x00\x00\x00\x20\x02\x00\x04\x06\x00\x00\x00a@b.co\x01\x04\x02\x00\x00\x00pw\x05\x00\x00\x00\x00\x00' \
  >"$corpus/seed-account-then-deletion"
printf '\x01\x0c\x01\x04note\x04\x01\x00\x00\x00x\x06\x00\x07\x00\x00\x00\x00' >"$corpus/seed-text-and-nothing"

exec "$build/fuzz_frame_reader" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$build/findings/" "$corpus"
