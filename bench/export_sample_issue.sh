#!/usr/bin/env bash
# Times the full export of the sample issue (every article as .txt, .html and
# .png, the index and the pictures) with hyperfine: ten runs after three to
# warm up, each into a fresh folder. The goal is well under a second; the
# script fails when the mean reaches half a second.
#   bench/export_sample_issue.sh [RELEASE_BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
cmake --build "$build" --target quintaro-export sample-issue >/dev/null
command -v hyperfine >/dev/null || { echo "export_sample_issue: hyperfine is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
hyperfine --warmup 3 --runs 10 --export-json "$work/times.json" \
  --prepare "rm -rf '$work/edition'" \
  "'$build/apps/quintaro-export/quintaro-export' '$build/issue' '$work/edition'"
python3 - "$work/times.json" "$work/edition" <<'PY'
import json, os, sys
result = json.load(open(sys.argv[1]))["results"][0]
files = len(os.listdir(sys.argv[2]))
print(f"full export of the sample issue: {files} files, mean {result['mean'] * 1000:.1f} ms, "
      f"min {result['min'] * 1000:.1f} ms, user {result['user'] * 1000:.1f} ms")
sys.exit(0 if result["mean"] < 0.5 else 1)
PY
