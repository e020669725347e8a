#!/bin/sh
# Stream mode on Windows gives the same bytes as on Linux. Each case runs the native lumvane and
# lumvane.exe under wine, each in its own copy of one folder, with the same answers on standard input
# and standard output to a file; then the exit statuses must match and the two folders must be the
# same byte for byte: the screen output, standard error, the .txt and .htm listings, and which files
# were made. The Windows tokenizer must make each example's program file from its source, and the
# Windows glyph tool the same bitmaps as the native build drew.
#
# Usage: tests/wine_stream_check.sh NATIVE_BUILD_DIR WINDOWS_BUILD_DIR    (WINE names wine, default "wine")
set -eu
native=$(realpath "$1/lumvane")
windows=$(realpath "$2/lumvane.exe")
tokenizer=$(realpath "$2/lumvane_tokenize.exe")
glyphs=$(realpath "$2/lumvane_glyphs.exe")
glyph_set=$(realpath "$1/glyphs")
wine=${WINE:-wine}
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0
failed=0

# compare NAME: after a case has run on both sides, with exit statuses $ns and $ws, counts it as
# passed when they match and so do the two folders.
compare() {
  if [ "$ns" = "$ws" ] && diff -r "$work/native" "$work/windows" > "$work/diff" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $1: exit $ns natively, $ws under wine"
    head -n 20 "$work/diff"
  fi
}

# check NAME PROGRAM ANSWERS [SETUP [INPUT]]: ANSWERS is a printf format; SETUP is run in each
# folder before the run; INPUT "file" gives the answers from a file instead of a pipe.
check() {
  name=$1 program=$2 answers=$3 setup=${4:-} input=${5:-pipe}
  printf "$answers" > "$work/answers"
  for side in native windows; do
    rm -rf "${work:?}/$side"
    mkdir "$work/$side"
    if [ -n "$program" ]; then cp "$program" "$work/$side/game.prg"; fi
    if [ -n "$setup" ]; then (cd "$work/$side" && eval "$setup"); fi
  done
  if [ "$input" = file ]; then
    if (cd "$work/native" && "$native" < "$work/answers" > screen.out 2> errors.out); then ns=0; else ns=$?; fi
    if (cd "$work/windows" && "$wine" "$windows" < "$work/answers" > screen.out 2> errors.out); then ws=0; else ws=$?; fi
  else
    if (cd "$work/native" && cat "$work/answers" | "$native" > screen.out 2> errors.out); then ns=0; else ns=$?; fi
    if (cd "$work/windows" && cat "$work/answers" | "$wine" "$windows" > screen.out 2> errors.out); then ws=0; else ws=$?; fi
  fi
  compare "$name"
}

for program in "$top"/examples/*.prg "$top"/fuzz/corpus/*.prg; do
  case_name=$(basename "$program")
  check "$case_name, text and page" "$program" 'game\nyyn'
  check "$case_name, page with images" "$program" 'game\nnyypics/\n'
  check "$case_name, Esc after the first line" "$program" 'game.PRG\nyn\033'
done

hello="$top/examples/hello.prg"
check "no input at all" "$hello" ''
check "an empty name" "$hello" '\r\n'
check "a missing program" "$hello" 'missing\nyy'
check "a missing folder" "$hello" 'nofolder/game\nyy'
check "a wildcard" "$hello" 'gam*\nyy'
check "a folder as the program" "$hello" 'sub\nyy' 'mkdir sub.prg'
check "Redo from start, then a quoted name" "$hello" 'a,b\n  "game"  \nnn'
check "keys that answer no question" "$hello" 'game\nx1\033ny\r'
check "input ending at a question" "$hello" 'game\n'
check "Ctrl+C in a typed line" "$hello" 'gam\003'
check "a UTF-8 name" "$hello" 'Gr\303\274\303\237e\nyy\r' 'mv game.prg Grüße.prg'
check "answers from a file" "$hello" 'game\r\nyyn' '' file
check "listings that replace old ones" "$hello" 'game\nyyn' 'printf old > game.txt; printf older > game.htm'
check "a listing that is the program through a symbolic link" "$hello" 'game\nyn' 'ln -s game.prg game.txt'
check "a page that is the program through a hard link" "$hello" 'game\nny' 'ln game.prg game.htm'
check "a page that is the text listing through a link" "$hello" 'game\nyyn' 'printf old > game.txt; ln -s game.txt game.htm'

# check_args NAME NATIVE_ARGS WINDOWS_ARGS [SETUP]: the command line, its arguments as shell words;
# the Windows side is given a wildcard unexpanded where the native shell expands it, as the Windows
# shells leave that to the program.
check_args() {
  name=$1 native_args=$2 windows_args=$3 setup=${4:-}
  for side in native windows; do
    rm -rf "${work:?}/$side"
    mkdir "$work/$side"
    cp "$hello" "$work/$side/game.prg"
    cp "$top/examples/colours.prg" "$work/$side/colours.prg"
    cp "$top/examples/graphics.prg" "$work/$side/graphics.prg"
    if [ -n "$setup" ]; then (cd "$work/$side" && eval "$setup"); fi
  done
  if (cd "$work/native" && eval "\"\$native\" $native_args" < /dev/null > screen.out 2> errors.out); then ns=0; else ns=$?; fi
  if (cd "$work/windows" && eval "\"\$wine\" \"\$windows\" $windows_args" < /dev/null > screen.out 2> errors.out); then ws=0; else ws=$?; fi
  compare "command line, $name"
}

check_args "one program" "game" "game"
check_args "text, page and colour" "-tp --color=always game.prg colours" "-tp --color=always game.prg colours"
check_args "pictures with a path" "-t '--graphics=my pics/' graphics.PRG" "-t '--graphics=my pics/' graphics.PRG" \
  "mv graphics.prg graphics.PRG"
check_args "a wildcard" "-t -p -q *.prg" "-t -p -q '*.prg'"
check_args "a wildcard in a folder" "-t -q sub/*.prg" "-t -q 'sub/*.prg'" "mkdir sub; cp game.prg colours.prg sub"
check_args "a wildcard that matches nothing" "'*.bas'" "'*.bas'"
check_args "a missing file among good ones" "-t game missing colours" "-t game missing colours"
check_args "an output folder" "-t -q -o out game colours" "-t -q -o out game colours" "mkdir out"
check_args "a UTF-8 name" "-t Grüße" "-t Grüße" "mv game.prg Grüße.prg"
check_args "a mistake in the options" "-t -z game" "-t -z game"
check_args "standard input with a listing file" "-t -" "-t -"

# Ctrl+C in the console (wine turns SIGINT into that event) during the listing ends the run after the
# line being written, with the text listing whole up to it; the listing is held up by a screen that
# does not read for a while, so that the request comes in the middle of it.
rm -rf "${work:?}/break"
mkdir "$work/break"
line=0
while [ "$line" -lt 1200 ]; do
  line=$((line + 1))
  echo "$line PRINT \"{C=K}{C=I}{C=T}{C=@}{CLR}{RVS ON}{RVS OFF}{WHT}{C=K}{C=I}{C=T}{C=@}{CLR}{RVS ON}{RVS OFF}{WHT}\""
done > "$work/break/game.bas"
"$1/lumvane_tokenize" "$work/break/game.bas" "$work/break/game.prg"
(cd "$work/break" && printf 'game\nyn' | "$native" > /dev/null 2>&1 && mv game.txt whole.txt)
(cd "$work/break" && { if printf 'game\nyn' | "$wine" "$windows"; then echo 0 > status; else echo $? > status; fi; } |
  (sleep 2; cat > /dev/null)) &
reader=$!
pid=""
for attempt in 1 2 3 4 5 6 7 8 9 10; do
  pid=$(pgrep -x -f -- "$windows" | head -n 1 || true)
  [ -n "$pid" ] && break
  sleep 0.1
done
sleep 0.3
if [ -n "$pid" ]; then kill -INT "$pid" 2>/dev/null || true; fi
wait "$reader" || true
cut=$(wc -c < "$work/break/game.txt" 2>/dev/null || echo 0)
whole=$(wc -c < "$work/break/whole.txt")
if [ -n "$pid" ] && [ "$(cat "$work/break/status")" = 58 ] && [ "$cut" -gt 0 ] && [ "$cut" -lt "$whole" ] &&
  cmp -s -n "$cut" "$work/break/game.txt" "$work/break/whole.txt" &&
  [ "$(tail -c 2 "$work/break/game.txt" | od -An -c | tr -d ' ')" = '\r\n' ]; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  echo "FAILED: Ctrl+C during the listing: status $(cat "$work/break/status" 2>/dev/null), $cut of $whole bytes listed"
fi

for source in "$top"/examples/*.bas; do
  program=${source%.bas}.prg
  if "$wine" "$tokenizer" "$source" "$work/made.prg" 2>"$work/errors" && cmp -s "$work/made.prg" "$program"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: the tokenizer under wine does not make $(basename "$program")"
    head -n 5 "$work/errors"
  fi
done

rm -rf "${work:?}/glyphs"
mkdir "$work/glyphs"
if "$wine" "$glyphs" "$work/glyphs" 2>"$work/errors" && diff -r "$glyph_set" "$work/glyphs" > "$work/diff" 2>&1; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  echo "FAILED: the glyph tool under wine does not draw the native build's set"
  head -n 5 "$work/errors" "$work/diff"
fi

echo "wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
