#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Brings translations/*.ts up to date with the texts in src/: new texts come in
# unfinished (translate them, e.g. in Qt Linguist), texts no longer there go.
# tst_translations runs the same lupdate and fails while a file is behind.
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
for ts in translations/ravelmoor_kds_*.ts; do
  language=${ts##*_}
  "$lupdate" -silent -recursive src -no-obsolete -locations none -target-language "${language%.ts}" -ts "$ts"
done
