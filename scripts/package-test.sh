#!/usr/bin/env bash
# Builds the Debian package from a build folder and tries it on this machine as an
# installer would: lintian, apt-get install, the installed program's --version and
# --help, the desktop entry, metainfo and user unit checks, then removes it again.
# Needs root (as CI is), since it installs into the system.
#   bash scripts/package-test.sh [BUILD_DIR=build]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
[ "$(id -u)" = 0 ] || { echo "package-test: needs root: it installs the package into this machine" >&2; exit 1; }

step() { echo "package-test: $*" >&2; }

rm -f "$dir"/ravelmoor-kds_*.deb
cmake --build "$dir" --target package >"$dir/package.log" 2>&1 || { cat "$dir/package.log" >&2; exit 1; }
debs=("$dir"/ravelmoor-kds_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { echo "package-test: expected one package, found: ${debs[*]}" >&2; exit 1; }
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
[ "$(/usr/bin/ravelmoor-kds --version)" = "ravelmoor-kds $version" ] \
  || { echo "package-test: --version says \"$(/usr/bin/ravelmoor-kds --version)\", the package is $version" >&2; exit 1; }
/usr/bin/ravelmoor-kds --help | grep -q '^Usage: ravelmoor-kds ' \
  || { echo "package-test: --help printed no usage line" >&2; exit 1; }
[ -f /usr/share/man/man1/ravelmoor-kds.1.gz ] || { echo "package-test: no manual page installed" >&2; exit 1; }

step "desktop entry, metainfo, icon and user unit"
desktop-file-validate /usr/share/applications/ravelmoor-kds.desktop
appstreamcli validate --no-net /usr/share/metainfo/com.ravelmoor.kds.metainfo.xml >/dev/null
[ -f /usr/share/icons/hicolor/scalable/apps/ravelmoor-kds.svg ]
# The unit's program and its Documentation= page must both be found.
runtime=$(mktemp -d)
XDG_RUNTIME_DIR=$runtime systemd-analyze --user verify /usr/lib/systemd/user/ravelmoor-kds.service
rm -rf "$runtime"

step "apt-get remove"
trap - EXIT
remove
! dpkg-query --show --showformat='${Status}' ravelmoor-kds 2>/dev/null | grep -q 'ok installed' \
  || { echo "package-test: ravelmoor-kds is still installed" >&2; exit 1; }
[ ! -e /usr/bin/ravelmoor-kds ] || { echo "package-test: /usr/bin/ravelmoor-kds is left behind" >&2; exit 1; }
step "passed"
