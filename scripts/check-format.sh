#!/usr/bin/env bash
# Lists the C++ files that differ from the project's .clang-format and fails when there is one.
# Usage: scripts/check-format.sh [--fix] [FILE...]   (default: every tracked .h/.cpp of the tree)
#   --fix  formats the files in place instead of listing them
# Needs clang-format-14 (Debian package clang-format-14; CLANG_FORMAT picks another binary).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"
FORMAT="${CLANG_FORMAT:-clang-format-14}"
if ! command -v "$FORMAT" >/dev/null; then
  echo "check-format: $FORMAT not found (apt-get install clang-format-14, or set CLANG_FORMAT)" >&2
  exit 2
fi
fix=0
if [[ "${1:-}" == "--fix" ]]; then fix=1; shift; fi
if (($#)); then files=("$@"); else mapfile -t files < <(git ls-files -- '*.h' '*.hpp' '*.cpp' '*.cc'); fi
if ((fix)); then
  printf '%s\0' "${files[@]}" | xargs -0 -r -n 50 "$FORMAT" -i --style=file
  exit 0
fi
listed="$(printf '%s\0' "${files[@]}" | xargs -0 -r -n 20 -P "${FORMAT_JOBS:-4}" sh -c '
  for f; do "$0" --style=file --dry-run -Werror "$f" >/dev/null 2>&1 || echo "$f"; done' "$FORMAT" | sort)"
differ=0
if [[ -n "$listed" ]]; then
  echo "$listed"
  differ=$(wc -l <<<"$listed")
fi
if ((differ)); then
  echo "check-format: $differ of ${#files[@]} files differ from .clang-format (scripts/check-format.sh --fix formats them)" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files match .clang-format"
