# Sourced by the benchmark scripts: whole-process timing with GNU time.
# Needs $work, a scratch directory.

# timed_run OUT COMMAND...: runs the command with its standard output in OUT and
# prints "WALL CPU PEAK": seconds of wall time, seconds of CPU time (user and
# system), and the peak resident memory in KB.
timed_run() {
  local out=$1
  shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >"$out" 2>/dev/null || true
  # A command that fails adds a line before the figures: they are the last line.
  awk 'END { print $1, $2 + $3, $4 }' "$work/time"
}

# median COLUMN: the median of that column of the lines on standard input.
median() {
  awk -v c="$1" '{ print $c }' | sort -g |
    awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

# machine_load: the one-minute load average, to print beside the figures.
machine_load() { cut -d ' ' -f 1 /proc/loadavg; }
