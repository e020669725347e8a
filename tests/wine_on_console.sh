#!/bin/sh
# Runs a Windows program under wine on a pseudo-terminal of its own, so that it has a console, with
# its output kept apart from what the console shows: that goes to the terminal, and this script shows
# the program's output and ends with its status.
#
# Usage: tests/wine_on_console.sh PROGRAM [ARGUMENT...]    (WINE names wine, default "wine")
set -eu
wine=${WINE:-wine}
if ! command -v script >/dev/null 2>&1; then
  echo "script (util-linux) not found: the tests that need a console are not run"
  exit 0
fi
log=$(mktemp)
trap 'rm -f "$log"' EXIT
command="exec \"$wine\""
for word in "$@"; do
  command="$command '$(printf '%s' "$word" | sed "s/'/'\\\\''/g")'"
done
status=0
script -qec "$command > '$log' 2>&1" /dev/null < /dev/null > /dev/null || status=$?
cat "$log"
exit "$status"
