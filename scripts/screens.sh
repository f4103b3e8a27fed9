#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes a picture of every screen of the real program, the way a cook reaches it, against the
# demo back office on a private X server, with the wall clock frozen and the demo's orders made
# from a fixed seed: two runs of the same program give the same pictures, so pictures from
# before and after a change can be compared pixel by pixel (`--compare DIR_A DIR_B`).
#
#   bash scripts/screens.sh [BUILD_DIR] OUT_DIR     take the pictures (BUILD_DIR: build)
#   bash scripts/screens.sh --compare DIR_A DIR_B   list the pictures that differ (exit 1 if any)
#   KDS_SCREENS_THEME=dark bash scripts/screens.sh OUT_DIR   the same in another theme
#
# Needs Xvfb, xdotool, ImageMagick's import/compare, faketime and node (scripts/bootstrap.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = "--compare" ]; then
  [ $# -eq 3 ] || { echo "usage: bash scripts/screens.sh --compare DIR_A DIR_B" >&2; exit 2; }
  differ=0
  for a in "$2"/*.png; do
    name=$(basename "$a")
    b="$3/$name"
    if [ ! -f "$b" ]; then
      echo "$name: missing in $3"; differ=1; continue
    fi
    pixels=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
    if [ "$pixels" != "0" ]; then
      echo "$name: $pixels pixels differ"; differ=1
    else
      echo "$name: same"
    fi
  done
  exit $differ
fi

build=build
if [ $# -eq 2 ]; then build=$1; shift; fi
[ $# -eq 1 ] || { echo "usage: bash scripts/screens.sh [BUILD_DIR] OUT_DIR" >&2; exit 2; }
out=$1
mkdir -p "$out"
out=$(cd "$out" && pwd)
program=$(cd "$build" && pwd)/bin/ravelmoor-kds
[ -x "$program" ] || { echo "no program at $program: build first" >&2; exit 2; }

work=$(mktemp -d)
pids=()
cleanup() {
  # faketime runs what it starts as a child: stop the children with their parents.
  for pid in "${pids[@]}"; do pkill -P "$pid" 2>/dev/null || true; kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A frozen wall clock (timers, the header's clock and ticket ages never move); the steady
# clock stays real so that timers and the event loops keep running.
frozen="2026-12-17 12:00:00"
export DONT_FAKE_MONOTONIC=1 TZ=UTC
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
if [ -n "${KDS_SCREENS_THEME:-}" ]; then
  mkdir -p "$XDG_CONFIG_HOME/Ravelmoor"
  printf '[General]\ntheme=%s\n' "$KDS_SCREENS_THEME" >"$XDG_CONFIG_HOME/Ravelmoor/kitchen.ini"
fi

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x600x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

# Free ports of its own (tests may hold the usual ones), and no new orders while pictures are taken.
faketime -f "$frozen" node demo-backoffice/server.js --random-seed 7 --order-interval-seconds 0 \
  --backoffice-port 0 --notify-port 0 --live-port 0 >"$work/ports" 2>"$work/demo.log" &
pids+=($!)
for _ in $(seq 1 100); do [ -s "$work/ports" ] && break; sleep 0.1; done
[ -s "$work/ports" ] || { echo "the demo back office did not start" >&2; cat "$work/demo.log" >&2; exit 1; }
port() { sed -n "s/.*\"$1\":\([0-9]*\).*/\1/p" "$work/ports"; }
export KDS_BACKOFFICE_URL=http://127.0.0.1:$(port backoffice) KDS_NOTIFY_URL=http://127.0.0.1:$(port notify)
export KDS_LIVE_URL=http://127.0.0.1:$(port live)

shot() { # NAME: waits for the screen to settle, then takes the whole screen
  sleep "${2:-2}"
  import -display "$display" -window root "$out/$1.png"
  echo "$1.png"
}
key() { xdotool key --delay 120 "$@"; }
type_text() { xdotool type --delay 40 "$1"; }

faketime -f "$frozen" "$program" >"$work/program.log" 2>&1 &
pids+=($!)
shot 01-login 4

# Sign in (no window manager gives the window the keyboard: a click on the e-mail field does).
xdotool mousemove 818 326 click 1
type_text "kitchen@copperpot.test"
key Tab
type_text "CopperPot#2026"
key Return
shot 02-terminal 4

# The first terminal (Grill), then the live board.
key Down Return
shot 03-live-board 5
xdotool mousemove 1000 590
key Right
shot 04-card-selected 1
key a
shot 05-all-day-counts 2
key a
for tab in 2 3 4 5; do
  key Tab
  shot "0$((tab + 4))-tab-$tab" 3
done
key Tab
shot 10-back-to-live 3
click() { xdotool mousemove "$1" "$2" click 1; }
click 473 333 # the first card's status selector
shot 11-status-selector 2
key Escape
click 527 35 # the gear: kitchen settings
shot 12-kitchen-settings 2
key Escape
click 979 35 # log out asks first
shot 13-logout-question 2
key Escape
click 351 35 # the statistics
shot 14-stats 4
key Escape

# The guests' pick-up screen, a second copy beside the board: the items of two guests' orders
# made ready first, straight at the back office.
node -e '
const base = process.env.KDS_BACKOFFICE_URL;
(async () => {
  const open = (await (await fetch(`${base}/__sim/tickets?shop_id=42&list=open`)).json()).order_list;
  const guests = open.filter((t) => /take away|home delivery/i.test(t.order_type));
  const chosen = [...new Set(guests.map((t) => t.order_id))].slice(0, 2);
  for (const t of guests.filter((t) => chosen.includes(t.order_id))) {
    for (const s of t.sectionData || []) {
      for (const i of s.itemList || []) {
        if (i.item_status === "Cancelled") continue;
        const q = new URLSearchParams({ shop_id: "42", kot_id: t.kot_id, order_id: t.order_id, item_id: i.item_id, item_status: "2" });
        await fetch(`${base}/api/MenuMaster/updatePoskotOrder?${q}`, { method: "POST", body: "" });
      }
    }
  }
})();
'
faketime -f "$frozen" "$program" --pickup-screen >"$work/pickup.log" 2>&1 &
pids+=($!)
# Ready before it started, so no number pulses and the picture is the same every time.
shot 15-pickup 4
pkill -P "${pids[-1]}" 2>/dev/null || true
kill "${pids[-1]}" 2>/dev/null || true

# The expo at the pass: logged out, signed in again, the last choice of the terminal list.
# The two guests' orders made ready above stand in front as all ready.
sleep 1
click 43 33 # the statistics' back arrow: the live board again
sleep 2
click 979 35
sleep 2
click 602 330 # "Yes"
sleep 3
xdotool mousemove 818 326 click 1
type_text "kitchen@copperpot.test"
key Tab
type_text "CopperPot#2026"
key Return
sleep 4
key Up Return
shot 16-expo 5
echo "program output: $work/program.log (kept until this script ends)"
