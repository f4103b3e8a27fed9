#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with a sound server of its own: a private PulseAudio whose only
# output is a null sink named kds_null (whatever is played there can be recorded
# from kds_null.monitor), in a temporary runtime folder and HOME that are removed
# afterwards. Tests never hear, or are heard by, the machine's own sound.
set -eu
home=$(mktemp -d)
mkdir -m 700 "$home/runtime"
export HOME="$home" XDG_RUNTIME_DIR="$home/runtime" XDG_CONFIG_HOME="$home/.config"
unset PULSE_SERVER PULSE_SINK || true
stop() {
  pactl exit >/dev/null 2>&1 || true
  rm -rf "$home"
}
trap stop EXIT INT TERM
# --daemonize returns once the server accepts clients. Its warnings (as root: that it
# is not meant for root) are harmless, and shown only when the test fails.
if ! pulseaudio --daemonize=yes --exit-idle-time=-1 --use-pid-file=no -n \
  --load="module-null-sink sink_name=kds_null" --load="module-native-protocol-unix"; then
  echo "with_null_sink.sh: the private PulseAudio server did not start" >&2
  exit 1
fi
KDS_NULL_SINK=kds_null "$@"
