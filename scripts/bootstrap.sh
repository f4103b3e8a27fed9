#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs everything the project needs on a Debian 12 machine, as root.
# Idempotent: every step checks first, so a second run takes a second or two.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev qt6-websockets-dev libqt6svg6 qt6-httpserver-dev qt6-charts-dev
  # The translations: lupdate and lrelease, and Qt's own texts in each language.
  qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
  qtkeychain-qt6-dev libicu-dev zlib1g-dev
  # Telling the service manager the program is up and still turning (sd_notify).
  libsystemd-dev
  xvfb xauth imagemagick
  # scripts/screens.sh: pictures of every screen on a frozen wall clock.
  xdotool faketime
  # xwininfo and xprop: the full-screen test reads window places from the X server.
  x11-utils
  # The Wayland runs of the window tests: a headless compositor and Qt's Wayland platform.
  weston qt6-wayland
  dbus gnome-keyring libsecret-tools
  # The new-order chime: Qt's sound effects, and for its tests a private sound server
  # with a null sink, its recorder, and sox (which also makes the chime's sound file).
  qt6-multimedia-dev pulseaudio pulseaudio-utils sox
  # The tests of a back office behind a private certificate make their authority and
  # certificates with openssl.
  openssl
  # The Debian package and its checks (scripts/package-test.sh), and the icon renderer.
  dpkg-dev file lintian desktop-file-utils appstream systemd librsvg2-bin
  # The health endpoint's program test: asked with curl, its metrics checked by promtool.
  curl prometheus
  # scripts/heap_per_ticket.sh: where the memory held for finished tickets is.
  heaptrack
)

missing=()
for p in "${APT_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node.js may come from elsewhere (with its own npm); only take Debian's when none is there.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  echo "bootstrap: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# The typeface is fetched at a pinned version and never committed.
FONT_DIR=.deps/poppins
FONT_VERSION=0.4.1
if [ ! -f "$FONT_DIR/.version-$FONT_VERSION" ]; then
  echo "bootstrap: fetching Poppins $FONT_VERSION" >&2
  tmp=$(mktemp -d)
  (cd "$tmp" && npm pack --silent "@expo-google-fonts/poppins@$FONT_VERSION" >/dev/null)
  tar -xzf "$tmp"/*.tgz -C "$tmp"
  rm -rf "$FONT_DIR" && mkdir -p "$FONT_DIR"
  for w in 400Regular 500Medium 600SemiBold 700Bold 800ExtraBold; do
    cp "$tmp/package/$w/Poppins_$w.ttf" "$FONT_DIR/"
  done
  cp "$tmp/package/LICENSE_FONT" "$FONT_DIR/LICENSE_FONT"
  rm -rf "$tmp"
  touch "$FONT_DIR/.version-$FONT_VERSION"
fi

# The demo back office's packages, reinstalled only when its lock file changes.
if [ -f demo-backoffice/package-lock.json ]; then
  stamp=demo-backoffice/node_modules/.lock-$(sha1sum demo-backoffice/package-lock.json | cut -c1-12)
  if [ ! -f "$stamp" ]; then
    echo "bootstrap: installing the demo back office's packages" >&2
    (cd demo-backoffice && npm ci --silent --no-audit --no-fund)
    touch "$stamp"
  fi
fi
