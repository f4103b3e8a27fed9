#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence tag on the first line of every source file (the second, after a
# "#!" line); files that already carry a tag, of any licence, are left as they are.
#   bash scripts/spdx-headers.sh           add the tag where it is missing
#   bash scripts/spdx-headers.sh --check   only list the files without one; fail if any
set -euo pipefail
cd "$(dirname "$0")/.."
tag='SPDX-License-Identifier: GPL-3.0-or-later'

check=false
case "${1:-}" in
  --check) check=true ;;
  '') ;;
  *) echo "usage: bash scripts/spdx-headers.sh [--check]" >&2; exit 2 ;;
esac

# Tracked and new files, without what .gitignore leaves out (builds, fetched packages).
list_files() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard
  else
    find . \( -name .git -o -name node_modules -o -name '.deps' -o -name 'build*' \) -prune \
      -o -type f -printf '%P\0'
  fi
}

missing=()
while IFS= read -r -d '' path; do
  [ -f "$path" ] || continue # listed by git but deleted in the work tree
  first='' second=''
  { IFS= read -r first || true; IFS= read -r second || true; } <"$path"
  # The comment that carries the tag in this kind of file; data, pictures and documents
  # carry none.
  case "$path" in
    *.cpp | *.h | *.js) comment="// $tag" ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | *.desktop | *.service) comment="# $tag" ;;
    *.1 | *.1.in) comment=".\\\" $tag" ;;
    *) [[ $first == '#!'* ]] || continue; comment="# $tag" ;; # scripts without an extension (.ci/run)
  esac
  [[ $first$'\n'$second == *SPDX-License-Identifier:* ]] && continue
  missing+=("$path")
  $check && continue
  # A new file renamed over the old one: a script that is running (this one included)
  # keeps reading the file it opened.
  tagged=$(mktemp "$path.XXXXXX")
  if [[ $first == '#!'* ]]; then
    { printf '%s\n%s\n' "$first" "$comment"; tail -n +2 "$path"; } >"$tagged"
  else
    { printf '%s\n' "$comment"; cat "$path"; } >"$tagged"
  fi
  chmod --reference="$path" "$tagged"
  mv "$tagged" "$path"
done < <(list_files)

if $check; then
  if [ ${#missing[@]} -gt 0 ]; then
    echo "These source files have no \"$tag\" line at their top:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    echo "Add it with: bash scripts/spdx-headers.sh" >&2
    exit 1
  fi
  echo "spdx-headers: every source file carries its licence tag"
else
  echo "spdx-headers: tagged ${#missing[@]} file(s)"
fi
