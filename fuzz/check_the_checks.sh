#!/bin/sh
# The check of the fuzz checks: each fault in fuzz/planted is put into a copy of the tree, the fuzz
# target that its patch names is built with it and run on a copy of its seeds, and the fault must
# stop the run within the time given (60 seconds unless another is given). Prints one line per
# fault and ends with status 1 when one of them was missed.
#
#   fuzz/check_the_checks.sh [seconds] [patch ...]
#
# With NO_SEEDS=1 in the environment each run starts from no seeds at all, so that the fuzzer has to
# find its way to the fault itself.
# Built as CI builds the fuzz targets (clang, -DLUMVANE_FUZZ=ON), with two jobs and one fuzz worker.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
[ $# -gt 0 ] && shift
if [ $# -eq 0 ]; then set -- "$root"/fuzz/planted/*.patch; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The files that git tracks, as the working tree holds them.
(cd "$root" && git ls-files -z | xargs -0 tar cf -) | (mkdir "$work/tree" && cd "$work/tree" && tar xf -)
CC=clang CXX=clang++ cmake -S "$work/tree" -B "$work/build" -DLUMVANE_FUZZ=ON -DLUMVANE_BENCH=OFF >"$work/cmake.log" 2>&1 ||
  { cat "$work/cmake.log"; exit 1; }

missed=0
for patch in "$@"; do
  name=$(basename "$patch" .patch)
  target=$(sed -n 's/^Target: //p' "$patch" | head -n 1)
  dictionary=""
  case $target in
    lumvane_fuzz) seeds=corpus ;;
    lumvane_dialogue_fuzz) seeds=dialogue_corpus dictionary=-dict="$root/fuzz/dialogue.dict" ;;
    *) echo "$name: the patch names no fuzz target"; exit 1 ;;
  esac
  (cd "$work/tree" && patch -p1 -s <"$patch")
  if ! cmake --build "$work/build" -j2 --target "$target" >"$work/build.log" 2>&1; then
    tail -n 20 "$work/build.log"
    echo "$name: does not build"
    exit 1
  fi
  rm -rf "$work/seeds" "$work/found-"*
  mkdir "$work/seeds"
  [ "${NO_SEEDS:-0}" = 1 ] || cp "$root/fuzz/$seeds"/* "$work/seeds/"
  start=$(date +%s)
  # As CI runs the target.
  if "$work/build/$target" -max_total_time="$seconds" -max_len=1024 -timeout=10 -rss_limit_mb=2048 $dictionary \
    -artifact_prefix="$work/found-" "$work/seeds" >"$work/fuzz.log" 2>&1; then
    echo "$name: MISSED in $(($(date +%s) - start)) s ($target)"
    missed=1
  else
    report=$(grep -a -m 1 -e 'invariant broken' -e 'ERROR: ' "$work/fuzz.log" || echo "the target failed")
    echo "$name: caught after $(($(date +%s) - start)) s ($target): $report"
  fi
  (cd "$work/tree" && patch -p1 -R -s <"$patch")
done
exit $missed
