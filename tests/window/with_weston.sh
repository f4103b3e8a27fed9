#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a Wayland compositor of its own: a headless Weston with its
# desktop shell and one screen (KDS_WAYLAND_SCREEN, its WIDTHxHEIGHT in pixels,
# 1280x800 unless set; KDS_WAYLAND_SCALE, its whole-number scale, 1 unless set), in a
# private runtime folder that is removed afterwards, so that tests run side by side
# without seeing each other or the machine's own session. The command gets the
# wayland platform and the compositor's socket by its full path (so a wrapper
# inside this one may move XDG_RUNTIME_DIR), which is also the runtime folder's first,
# wayland-0; the compositor goes after.
set -eu
screen=${KDS_WAYLAND_SCREEN:-1280x800}
scale=${KDS_WAYLAND_SCALE:-1}
# Weston takes the screen's size in its own units, scaled pixels.
width=$((${screen%x*} / scale))
height=$((${screen#*x} / scale))
dir=$(mktemp -d)
weston=
cleanup() {
  if [ -n "$weston" ]; then
    kill "$weston" 2>/dev/null || true
    wait "$weston" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' INT TERM HUP
mkdir -m 700 "$dir/runtime"
# No panel: the space a desktop's panel takes would depend on whether the shell's
# helper drew it before the test's window came, and Wayland tells a client nothing of
# it either way. No idle time-out, no screen lock: a slow test must not meet them.
cat >"$dir/weston.ini" <<EOF
[core]
idle-time=0
[shell]
panel-position=none
locking=false
EOF
# Weston logs to its stderr, here a pipe that this script reads up to the line that
# says it launched its shell's helper: it does that from its event loop, so its
# socket is listening by then. The pipe is opened before Weston is started, so its
# end (Weston gone, or never started) is seen too.
mkfifo "$dir/log"
XDG_RUNTIME_DIR="$dir/runtime" weston --backend=headless-backend.so --socket=wayland-0 \
  --width="$width" --height="$height" --scale="$scale" --config="$dir/weston.ini" \
  </dev/null >/dev/null 2>"$dir/log" &
weston=$!
exec 3<"$dir/log"
ready=
while IFS= read -r line <&3; do
  printf '%s\n' "$line" >>"$dir/weston.log"
  case $line in
  *"launching '"*weston-desktop-shell*)
    ready=yes
    break
    ;;
  esac
done
if [ -z "$ready" ]; then
  echo "with_weston.sh: Weston did not start:" >&2
  cat "$dir/weston.log" >&2
  exit 1
fi
# The rest of the log is kept, so that the compositor never waits on a full pipe, and
# shown when the command fails (a protocol error the compositor raised is named there).
cat <&3 >>"$dir/weston.log" &
exec 3<&-
# The headless compositor has no seat (no keyboard, pointer or touch), which no real
# one lacks, and Qt's Wayland text input crashes on the missing seat when a test types
# into a field. Tests send their keys to the widgets themselves and need no input
# method.
status=0
env -u DISPLAY XDG_RUNTIME_DIR="$dir/runtime" WAYLAND_DISPLAY="$dir/runtime/wayland-0" QT_QPA_PLATFORM=wayland \
  QT_IM_MODULE=none KDS_WAYLAND_SCREEN="$screen" KDS_WAYLAND_SCALE="$scale" "$@" || status=$?
if [ "$status" -ne 0 ]; then
  echo "with_weston.sh: the compositor's log:" >&2
  cat "$dir/weston.log" >&2
fi
exit "$status"
