#!/usr/bin/env bash
# A whole headless session (examples/tilted.txt from start to QUIT, its capture included) against a
# process that only starts and ends: the median wall time of each over RUNS runs, and their ratio.
# The two alternate, so that a change in the machine's load falls on both alike. Each run is timed as a
# whole process by bin/spawn_clock, from its spawn to its parent seeing it end; the second line times the
# same runs from the shell, which also counts the copy of the shell that fork makes for each command.
# Usage: bench/startup.sh [BUILD_DIR] [RUNS]   (BUILD_DIR defaults to build/, RUNS to 61)
set -euo pipefail
# EPOCHREALTIME is written with the locale's decimal mark, which the arithmetic below takes to be a point.
export LC_ALL=C
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-61}
program=$build/bin/ovaldemo
peer=$build/bin/start_only
clock=$build/bin/spawn_clock
for p in "$program" "$peer" "$clock"; do
  [ -x "$p" ] || { echo "bench/startup.sh: $p is not built (cmake --build $build --target ovaldemo start_only spawn_clock)" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
script=$root/examples/tilted.txt

# The wall time of one run of "$@" in microseconds, taken around the command alone.
micros() {
  local t0=$EPOCHREALTIME
  "$@" >/dev/null
  local t1=$EPOCHREALTIME
  echo $(((${t1/./} - ${t0/./})))
}
cd "$work"
# The glyphs kept in the work folder: the first run below fills it, the timed runs read it.
export RADUVOD_VIDEO=headless RADUVOD_INPUT=$script RADUVOD_FONT_CACHE=$work/font-cache
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

"$program" >/dev/null  # once for the caches, and to see that it runs
[ -s "$work/tilted-result.png" ] || { echo "bench/startup.sh: the session wrote no capture" >&2; exit 1; }
clocked=$("$clock" "$runs" "$program" "$peer")
ours=$(echo "$clocked" | sed -n '1s/ .*//p')
base=$(echo "$clocked" | sed -n '2s/ .*//p')
awk -v a="$ours" -v b="$base" 'BEGIN {
  printf "session %.2f ms, start only %.2f ms, ratio %.2f; session goal <= 5 ms: %s\n", a / 1000, b / 1000, a / b,
         a <= 5000 ? "met" : "MISSED" }'
times=$(for _ in $(seq "$runs"); do echo "s $(micros "$program")"; echo "p $(micros "$peer")"; done)
ours=$(echo "$times" | sed -n 's/^s //p' | median)
base=$(echo "$times" | sed -n 's/^p //p' | median)
awk -v a="$ours" -v b="$base" 'BEGIN {
  printf "timed from the shell (with its fork): session %.2f ms, start only %.2f ms, ratio %.2f\n", a / 1000, b / 1000, a / b }'
