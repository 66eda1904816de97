#!/usr/bin/env bash
# The demo with a 4000 x 3000 photograph as its picture (PNG, then the same as JPEG), from start to QUIT,
# against a process that only decodes the same file with its library (bin/bare_decode): the median wall
# time of each over RUNS runs, alternating on one processor, timed as whole processes by bin/spawn_clock; and the session's
# peak resident memory (GNU time's maximum resident set size). The pictures are bin/image_bench's.
# Usage: bench/picture_session.sh [BUILD_DIR] [RUNS]   (BUILD_DIR defaults to build/, RUNS to 21)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-21}
program=$build/bin/ovaldemo
peer=$build/bin/bare_decode
clock=$build/bin/spawn_clock
for p in "$program" "$peer" "$clock" "$build/bin/image_bench"; do
  [ -x "$p" ] || { echo "bench/picture_session.sh: $p is not built" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/image_bench" --write-pictures "$work"
printf 'press 1 478 11\n' >"$work/quit.txt"  # QUIT
cd "$work"
export RADUVOD_VIDEO=headless RADUVOD_INPUT=$work/quit.txt RADUVOD_FONT_CACHE=$work/font-cache
for picture in photo.png photo.jpg; do
  export RADUVOD_IMAGE=$work/$picture
  "$program" >/dev/null 2>&1  # once for the glyph cache, and to see that it runs
  # Both on one processor (the last this script may use): on a shared machine the processors differ by a
  # quarter from one moment to the next, and a process that lands on a quieter one would win by that.
  cpu=$(taskset -pc $$ | sed 's/.*: //; s/.*[,-]//')
  clocked=$(taskset -c "$cpu" "$clock" "$runs" "$program" "$peer" 2>"$work/errors") ||
    { cat "$work/errors" >&2; exit 1; }
  ours=$(echo "$clocked" | sed -n '1s/ .*//p')
  base=$(echo "$clocked" | sed -n '2s/ .*//p')
  kind=${picture##*.}
  awk -v k="$kind" -v a="$ours" -v b="$base" 'BEGIN {
    printf "picture session-%s %.2f %.2f %.3f goal<=1.15x %s\n", k, a / 1000, b / 1000, a / b, a / b <= 1.15 ? "met" : "MISSED" }'
  if [ -x /usr/bin/time ]; then
    kb=$(/usr/bin/time -f '%M' "$program" 2>&1 >/dev/null | tail -1)
    awk -v k="$kind" -v kb="$kb" 'BEGIN {
      printf "memory session-%s %d KB goal<=8192KB %s\n", k, kb, kb <= 8192 ? "met" : "MISSED" }'
  fi
done
