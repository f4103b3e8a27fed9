#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Holds the program's includes to its layers: a folder may include its own headers and those
# of the folders listed for it below, never one above it. The core library (everything up to
# `startup`) knows no widgets; in the screens, a feature folder uses no other feature except
# where listed (home shows the boards, the waiting list and the statistics).
#   bash scripts/include-rules.sh    lists every include that breaks a rule; exit 1 if any
set -euo pipefail
cd "$(dirname "$0")/.."

# Lowest first. Each folder's list names what it may include besides itself.
declare -A allowed=(
  [utils]=""
  [theme]=""
  [constants]="theme"
  [status]=""
  [model]="utils status"
  [settings]="utils theme"
  [offline_store]="utils status model"
  [network]="utils status model settings"
  [live]="utils status model settings network"
  [ticket]="utils status model"
  [stats]="utils status model offline_store ticket"
  [board]="utils constants status model settings ticket stats theme"
  [controller]="utils status model settings offline_store network live ticket board stats theme"
  [sound]="utils settings controller theme"
  [health]="utils status model settings offline_store network live ticket controller theme"
  [startup]="utils status model settings offline_store network live ticket stats board controller sound health theme"
  [custom_widgets]="utils constants settings theme"
  [screen/sign_in]="utils constants status model settings offline_store network live ticket stats board controller sound custom_widgets theme"
  [screen/outbox]="utils constants status model settings offline_store network live ticket stats board controller sound custom_widgets theme"
  [screen/boards]="utils constants status model settings offline_store network live ticket stats board controller sound custom_widgets theme"
  [screen/stats]="utils constants status model settings offline_store network live ticket stats board controller sound custom_widgets theme"
  [screen/pickup]="utils constants status model settings network live ticket controller custom_widgets theme"
  [screen/home]="utils constants status model settings offline_store network live ticket stats board controller sound custom_widgets screen/boards screen/outbox screen/stats theme"
  [screen]="utils constants status model settings offline_store network live ticket stats board controller sound startup custom_widgets screen/sign_in screen/outbox screen/boards screen/stats screen/home theme"
)
# The program's entry point wires everything together, so it may include anything.
top_files="src/startup/main.cpp"

# Known breaks still to be mended, one per line as "file -> included header"; keep it short.
known=(
)

layer_of() { # a source path -> its layer name
  local path=${1#src/}
  case $path in
    screen/*/*) echo "screen/$(cut -d/ -f2 <<<"$path")" ;;
    *) cut -d/ -f1 <<<"$path" ;;
  esac
}

broken=0
while IFS= read -r file; do
  [[ " $top_files " == *" $file "* ]] && continue
  layer=$(layer_of "$file")
  [ -v "allowed[$layer]" ] || { echo "$file: folder '$layer' has no rule in scripts/include-rules.sh"; broken=1; continue; }
  while IFS= read -r header; do
    target=$(layer_of "src/$header")
    [ "$target" = "$layer" ] && continue
    [[ " ${allowed[$layer]} " == *" $target "* ]] && continue
    [[ " ${known[*]/%/|} " == *"$file -> $header|"* ]] && continue
    echo "$file includes $header: '$layer' may not use '$target'"
    broken=1
  done < <(sed -n 's/^#include "\([a-z_]*\/[a-z_/]*\.h\)".*/\1/p' "$file")
done < <(git ls-files 'src/*.cpp' 'src/*.h')

# A known break that was mended must leave the list, so the list only shrinks.
for entry in "${known[@]}"; do
  file=${entry%% -> *}
  header=${entry##* -> }
  if ! grep -q "^#include \"$header\"" "$file" 2>/dev/null; then
    echo "scripts/include-rules.sh: '$entry' is mended; take it off the known list"
    broken=1
  fi
done
exit $broken
