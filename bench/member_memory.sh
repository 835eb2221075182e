#!/usr/bin/env bash
# Peak memory of `artzip t` on members that state 1 GiB (bench/big_members.py):
# 1 GiB stored, 1 GiB deflated, and 1 KB that only states 1 GiB. Output is
# streamed, so the peak must stay under 32 MB whatever a member states; exit
# status 1 when it does not.
#   bench/member_memory.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
cmake --build "$build" --target artzip >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source bench/timing.sh

python3 bench/big_members.py "$work/BIG.ZIP"
status=0
for member in LIAR.BIN DEFLATED.BIN STORED.BIN; do
  read -r wall cpu peak < <(timed_run /dev/null "$build/apps/artzip/artzip" -q p "$work/BIG.ZIP" "$member")
  printf "%-13s artzip p: peak %6.1f MB  cpu %.2f s  wall %.2f s\n" "$member" \
    "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$cpu" "$wall"
  ((peak < 32 * 1024)) || status=1
done
# The report goes to standard error too; the figures come from the run above.
"$build/apps/artzip/artzip" t "$work/BIG.ZIP" >"$work/out" 2>&1 || true
read -r wall cpu peak < <(timed_run /dev/null "$build/apps/artzip/artzip" t "$work/BIG.ZIP")
printf "%-13s artzip t: peak %6.1f MB  cpu %.2f s  wall %.2f s\n" "all three" "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" \
  "$cpu" "$wall"
sed 's/^/  /' "$work/out"
((peak < 32 * 1024)) || status=1
exit $status
