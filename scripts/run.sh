#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up what is missing, builds, starts the demo back office on its usual ports,
# opens the KDS against it, and stops the demo when the window closes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
bash scripts/build.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found (DISPLAY is not set). Run it in a virtual display: xvfb-run -a -s \"-screen 0 1920x1080x24\" bash scripts/run.sh" >&2
  exit 1
fi

demo_pid=""
if [ -f demo-backoffice/server.js ]; then
  ports=$(mktemp)
  node demo-backoffice/server.js >"$ports" &
  demo_pid=$!
  trap 'kill "$demo_pid" 2>/dev/null || true; rm -f "$ports"' EXIT
  for _ in $(seq 1 100); do
    [ -s "$ports" ] && break
    kill -0 "$demo_pid" 2>/dev/null || { echo "The demo back office did not start." >&2; exit 1; }
    sleep 0.1
  done
  echo "Demo back office: $(head -n1 "$ports") (accounts in demo-backoffice/README.md)" >&2
fi

build/bin/ravelmoor-kds "$@"
