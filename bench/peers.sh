#!/usr/bin/env bash
# artzip against the other programs that open these archives, whole process:
# for each row of the table below, one archive with a single member of varied
# text or program-like bytes is written with the project's writers, and
# `artzip p`, `unzip -p` and 7-Zip (`7zz e -so`), where they decode the method,
# run interleaved round after round so that load from other work touches them
# alike. Each output is checked against the member's content; the medians give
# MB/s and the ratios.
#
# Targets: shrunk, artzip at least 2.0x the faster peer on text and 1.5x on
# binary; reduced, each factor at least as fast as artzip's own unshrink of the
# same data (its row further up); imploded (8 KB window and literal tree, as the
# old archivers packed text), at least as fast as the faster peer. Ratios use CPU time (user + system), which
# holds still when other work shares the machine; wall-time MB/s are printed
# beside it. Exit status 1 when a target is missed.
#   bench/peers.sh [BENCH_BUILD_DIR] [MEGABYTES] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
megabytes=${2:-50}
rounds=${3:-5}

# One row a member: content kind, method (/flags), target ratio, what the ratio is taken
# against ("peers": the faster peer; "shrunk": artzip on the shrunk member of the
# same kind), and the peers that decode the method.
rows=(
  "text   1 2.0 peers  unzip 7zz"
  "binary 1 1.5 peers  unzip 7zz"
  "text   2 1.0 shrunk"
  "text   3 1.0 shrunk"
  "text   4 1.0 shrunk"
  "text   5 1.0 shrunk"
  "binary 2 1.0 shrunk"
  "binary 3 1.0 shrunk"
  "binary 4 1.0 shrunk"
  "binary 5 1.0 shrunk"
  "text   6/6 1.0 peers  unzip 7zz"
  "binary 6/6 1.0 peers  unzip 7zz"
)

cmake --build "$build" --target artzip make_bench_archive >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source bench/timing.sh

# The command line that prints member NAME of archive ZIP to standard output.
decoder() {
  case $1 in
    artzip) echo "$build/apps/artzip/artzip p $2 $3" ;;
    unzip) echo "unzip -p $2 $3" ;;
    7zz) echo "7zz e -so $2 $3" ;;
  esac
}

method_name() {
  case $1 in
    1) echo shrunk ;;
    6/*) echo "imploded" ;;
    *) echo "reduced:$(($1 - 1))" ;;
  esac
}

for program in unzip 7zz; do
  command -v "$program" >/dev/null || { echo "peers: $program is not installed" >&2; exit 2; }
done

echo "$megabytes MB members, $rounds rounds, load average at start $(machine_load), $(date -u '+%F %H:%M UTC')"
printf "%-7s %-10s %-8s %9s %9s %9s %9s %7s %7s  %s\n" member method program "cpu s" "wall s" "MB/s cpu" "MB/s wall" "ratio" target "peak KB"
declare -A shrunk_cpu
status=0
for row in "${rows[@]}"; do
  read -r kind method target basis peers <<<"$row"
  name=$([[ $kind == text ]] && echo BENCH.TXT || echo BENCH.BIN)
  zip="$work/$kind${method//\//-}.zip"
  "$build/bench/make_bench_archive" "$zip" "$kind" "$megabytes" "$method" "$work/content"
  programs="artzip $peers"
  for program in $programs; do : >"$work/$program.times"; done
  for _ in $(seq "$rounds"); do
    for program in $programs; do
      # shellcheck disable=SC2046
      timed_run "$work/out" $(decoder "$program" "$zip" "$name") >>"$work/$program.times"
      cmp -s "$work/out" "$work/content" || { echo "peers: $program's output of $kind $(method_name "$method") differs" >&2; status=1; }
    done
  done
  best_peer=""
  for program in $peers; do
    cpu=$(median 2 <"$work/$program.times")
    if [[ -z $best_peer ]] || awk -v a="$cpu" -v b="$best_peer" 'BEGIN { exit !(a < b) }'; then best_peer=$cpu; fi
  done
  artzip_cpu=$(median 2 <"$work/artzip.times")
  [[ $method == 1 ]] && shrunk_cpu[$kind]=$artzip_cpu
  base=$([[ $basis == peers ]] && echo "$best_peer" || echo "${shrunk_cpu[$kind]}")
  for program in $programs; do
    cpu=$(median 2 <"$work/$program.times")
    wall=$(median 1 <"$work/$program.times")
    peak=$(median 3 <"$work/$program.times")
    ratio="" goal=""
    if [[ $program == artzip ]]; then
      ratio=$(awk -v b="$base" -v c="$cpu" 'BEGIN { printf "%.2f", b / c }')
      goal=">=$target"
      awk -v r="$ratio" -v t="$target" 'BEGIN { exit !(r < t) }' && status=1
    fi
    awk -v k="$kind" -v m="$(method_name "$method")" -v p="$program" -v c="$cpu" -v w="$wall" -v mb="$megabytes" \
      -v r="$ratio" -v g="$goal" -v pk="$peak" \
      'BEGIN { printf "%-7s %-10s %-8s %9.3f %9.3f %9.1f %9.1f %7s %7s  %d\n", k, m, p, c, w, mb / c, mb / w, r, g, pk }'
  done
done
echo "ratio: for shrunk rows the faster peer's CPU time over artzip's; for reduced rows"
echo "artzip's CPU time on the shrunk member of the same kind over this one's."
echo "load average at end $(machine_load)"
exit $status
