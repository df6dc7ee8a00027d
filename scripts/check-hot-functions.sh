#!/usr/bin/env bash
# Fails when src/app/zylcli2.order names a function the program does not have: the
# release link skips such a name without a word, so a renamed, inlined or renumbered
# function (a lambda's number, a `.constprop` clone) would silently leave the order.
# Run on every release link that uses the order (src/CMakeLists.txt); a failure names
# each stale line. Write the list again with scripts/hot-functions.sh, or drop the line.
# Usage: scripts/check-hot-functions.sh <nm> <program> <order file>
set -euo pipefail
nm=$1 program=$2 order=$3
# Code symbols, indirect functions (the C library's string functions) included.
stale=$("$nm" "$program" | awk '$2 ~ /^[tTwWi]$/ { print $3 }' | sort -u |
        comm -13 - <(grep -v '^$' "$order" | sort -u))
if [ -n "$stale" ]; then
  echo "check-hot-functions: error: $(echo "$stale" | wc -l) name(s) of $order are no symbol of $program:" >&2
  echo "$stale" | while read -r name; do
    echo "  line $(grep -nxF -- "$name" "$order" | head -1 | cut -d: -f1): $name" >&2
  done
  exit 1
fi
