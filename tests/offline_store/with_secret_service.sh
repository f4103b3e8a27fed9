#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command with a working Secret Service of its own: a private D-Bus session
# bus and a throwaway keyring, unlocked up front (otherwise the keyring would wait
# for a prompt), in a temporary HOME that is removed afterwards. Tests never see the
# user's own bus or secrets.
set -eu
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT INT TERM
mkdir -m 700 "$home/runtime"
export HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/runtime" KDS_PRIVATE_SECRET_SERVICE=1
dbus-run-session -- sh -c \
  'printf %s throwaway | gnome-keyring-daemon --unlock --components=secrets >/dev/null && "$@"' sh "$@"
