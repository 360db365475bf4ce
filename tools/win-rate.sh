#!/usr/bin/env bash
# How often the bot wins a layout: plays N seeded one-level bot runs headless, several at a
# time, and prints wins and losses, the seeds it lost, and the spread of game seconds.
#
#   tools/win-rate.sh [-l LAYOUT] [-n RUNS] [-s FIRST_SEED] [-j JOBS] [-b INKFORGE] [-c CONTENT]
#
# LAYOUT is a layout id or "all" (0 and 1, the default); seeds run from FIRST_SEED (1) to
# FIRST_SEED + RUNS - 1 (50 runs). The binary defaults to the release build, which is made
# first when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

layouts="0 1"
runs=50
first=1
jobs=$(($(nproc) / 2 > 0 ? $(nproc) / 2 : 1))
binary=build/release/inkforge
content=""

usage() {
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

number() {  # name value
  [[ $2 =~ ^[0-9]+$ ]] || { echo "win-rate: $1 \"$2\" is not a whole number" >&2; exit 2; }
}

while getopts "l:n:s:j:b:c:h" opt; do
  case $opt in
    l) if [[ $OPTARG == all ]]; then layouts="0 1"; else number -l "$OPTARG"; layouts=$OPTARG; fi ;;
    n) number -n "$OPTARG"; runs=$OPTARG ;;
    s) number -s "$OPTARG"; first=$OPTARG ;;
    j) number -j "$OPTARG"; jobs=$OPTARG ;;
    b) binary=$OPTARG ;;
    c) content=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
[[ $# -eq 0 ]] || usage
((runs > 0 && jobs > 0)) || { echo "win-rate: -n and -j must be at least 1" >&2; exit 2; }

if [[ ! -x $binary ]]; then
  if [[ $binary == build/release/inkforge ]]; then
    echo "win-rate: building $binary" >&2
    cmake --preset release >/dev/null
    cmake --build --preset release -j 3 --target inkforge >/dev/null
  else
    echo "win-rate: $binary is not an executable" >&2
    exit 2
  fi
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/inkforge-win-rate.XXXXXX")
trap 'rm -rf "$work"' EXIT

# One run: its summary line, or a line saying why there is none.
play() {  # layout seed
  local dir="$work/$1-$2"
  mkdir -p "$dir"
  local args=(--headless --bot --levels 1 --seed "$2" --test-level "$1" --data-dir "$dir/data"
    --summary "$dir/summary.jsonl")
  [[ -n $content ]] && args+=(--content "$content")
  if "$binary" "${args[@]}" >"$dir/out" 2>"$dir/err" && [[ -s $dir/summary.jsonl ]]; then
    echo "$2 $(head -n 1 "$dir/summary.jsonl")"
  else
    echo "$2 failed: $(tail -n 1 "$dir/err")"
  fi
}
export -f play
export work binary content

status=0
for layout in $layouts; do
  results="$work/layout$layout.txt"
  seq "$first" $((first + runs - 1)) | xargs -P "$jobs" -I{} bash -c "play $layout {}" >"$results"
  # Seeds in order, whatever order the runs finished in.
  sort -n -o "$results" "$results"
  awk -v layout="$layout" '
    function field(line, key,   m) {
      if (match(line, "\"" key "\":\"?[^,}\"]*")) {
        m = substr(line, RSTART, RLENGTH)
        sub("\"" key "\":\"?", "", m)
        return m
      }
      return ""
    }
    / failed: / { broken = broken " " $1; print "win-rate: layout " layout " seed " $0 > "/dev/stderr"; next }
    {
      result = field($0, "result")
      if (result == "won") wins++
      else { losses++; lost = lost " " $1 }
      seconds[++n] = field($0, "gameSeconds") + 0
    }
    END {
      printf "layout %s: %d won, %d lost of %d runs (%.0f %% won)\n", layout, wins, losses, \
        wins + losses, (wins + losses > 0 ? 100 * wins / (wins + losses) : 0)
      printf "  lost seeds:%s\n", lost == "" ? " none" : lost
      if (broken != "") printf "  runs that did not finish:%s\n", broken
      if (n > 0) {
        # Insertion sort: n is a few dozen.
        for (i = 2; i <= n; i++) {
          v = seconds[i]
          for (j = i - 1; j > 0 && seconds[j] > v; j--) seconds[j + 1] = seconds[j]
          seconds[j + 1] = v
        }
        median = n % 2 ? seconds[(n + 1) / 2] : (seconds[n / 2] + seconds[n / 2 + 1]) / 2
        printf "  game seconds: min %.1f, median %.1f, max %.1f\n", seconds[1], median, seconds[n]
      }
      exit (broken != "" ? 1 : 0)
    }' "$results" || status=1
done
exit $status
