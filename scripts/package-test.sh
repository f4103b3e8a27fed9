#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a build folder and tries it on this machine as an
# installer would: lintian, apt-get install, the installed program's --version and
# --help, the desktop entry, metainfo and user unit checks, then removes it again.
# Needs root (as CI is), since it installs into the system.
#   bash scripts/package-test.sh [BUILD_DIR=build]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
step() { echo "package-test: $*" >&2; }
fail() { step "$*"; exit 1; }
[ "$(id -u)" = 0 ] || fail "needs root: it installs the package into this machine"

rm -f "$dir"/ravelmoor-kds_*.deb
cmake --build "$dir" --target package >"$dir/package.log" 2>&1 || { cat "$dir/package.log" >&2; exit 1; }
debs=("$dir"/ravelmoor-kds_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "expected one package, found: ${debs[*]}"
deb=$(realpath "${debs[0]}")
version=$(dpkg-deb --field "$deb" Version)
step "built $(basename "$deb"); Depends: $(dpkg-deb --field "$deb" Depends)"

step "lintian"
lintian --fail-on error --display-info --tag-display-limit 0 "$deb"

# From here on the package is in the system: take it out again whatever happens.
remove() { apt-get remove --purge -y -qq ravelmoor-kds >/dev/null; }
trap 'remove || true' EXIT
step "apt-get install"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null

step "installed program"
said=$(/usr/bin/ravelmoor-kds --version)
[ "$said" = "ravelmoor-kds $version" ] || fail "--version says \"$said\", the package is $version"
help=$(/usr/bin/ravelmoor-kds --help)
[[ $help == "Usage: ravelmoor-kds "* ]] || fail "--help printed no usage line: $help"
[ -f /usr/share/man/man1/ravelmoor-kds.1.gz ] || fail "no manual page installed"

step "desktop entry, metainfo, icon and user unit"
desktop-file-validate /usr/share/applications/ravelmoor-kds.desktop
appstreamcli validate --no-net /usr/share/metainfo/com.ravelmoor.kds.metainfo.xml
[ -f /usr/share/icons/hicolor/scalable/apps/ravelmoor-kds.svg ] || fail "no icon installed"
# The unit's program and its Documentation= page must both be found.
runtime=$(mktemp -d)
XDG_RUNTIME_DIR=$runtime systemd-analyze --user verify /usr/lib/systemd/user/ravelmoor-kds.service
rm -rf "$runtime"

step "apt-get remove"
trap - EXIT
remove
! dpkg-query --show --showformat='${Status}' ravelmoor-kds 2>/dev/null | grep -q 'ok installed' \
  || fail "ravelmoor-kds is still installed"
[ ! -e /usr/bin/ravelmoor-kds ] || fail "/usr/bin/ravelmoor-kds is left behind"
step "passed"
