#!/usr/bin/env bash
# tools/difftest.sh [-j JOBS] [--blocks M] [--extended] BUILD_DIR FIRST_SEED LAST_SEED
# tools/difftest.sh [-j JOBS] [--blocks M] [--extended] --seeds "S1 S2 ..." BUILD_DIR
#
# Differential test of the code generators: for each seed, ndrandom writes a project, ndrun
# runs it, and the program ndgen writes in each language is built and run with the commands of
# the generated-programs test; its output must equal the interpreter's byte for byte, and it
# must hold no comment of the project's own tools (clang-format, NOLINT). Seeds on which the
# interpreter itself stops on an error are skipped and counted. Prints, for each
# failing seed, the language and the first differing line, then the pass rate per language.
#
#   -j JOBS     check JOBS seeds at a time (default 1); each seed builds its six languages at
#               once, so JOBS 2 already keeps twelve processes busy. The report is the same,
#               in the order of the seeds, whatever JOBS is.
#   --blocks M  passed to ndrandom (the size of the main program)
#   --extended  passed to ndrandom: its extended charts (functions sharing the main program's
#               variables, integers beyond 32 bits, wide shifts)
#   --seeds     a list of seeds instead of a range
#
# Exit status: 0 every program matched, 1 some did not, 2 wrong arguments or tools missing.

set -u

usage() {
  echo "usage: tools/difftest.sh [-j JOBS] [--blocks M] [--extended] BUILD_DIR FIRST_SEED LAST_SEED" >&2
  echo "       tools/difftest.sh [-j JOBS] [--blocks M] [--extended] --seeds \"S1 S2 ...\" BUILD_DIR" >&2
  exit 2
}
jobs=1
blocks=()
extended=()
seeds=""
while [ $# -gt 0 ]; do
  case $1 in
    -j) [ $# -ge 2 ] || usage; jobs=$2; shift 2 ;;
    --blocks) [ $# -ge 2 ] || usage; blocks=(--blocks "$2"); shift 2 ;;
    --seeds) [ $# -ge 2 ] || usage; seeds=$2; shift 2 ;;
    --extended) extended=(--extended); shift ;;
    -*) usage ;;
    *) break ;;
  esac
done
[[ $jobs =~ ^[1-9][0-9]*$ ]] || usage
if [ -n "$seeds" ]; then
  [ $# -eq 1 ] || usage
else
  [ $# -eq 3 ] || usage
  seeds=$(seq "$2" "$3") || usage
fi
for seed in $seeds; do
  [[ $seed =~ ^[0-9]+$ ]] || usage
done
build=$(cd "$1" && pwd) || exit 2
ndrandom=$build/tools/ndrandom/ndrandom
ndrun=$build/tools/ndrun/ndrun
ndgen=$build/tools/ndgen/ndgen
for tool in "$ndrandom" "$ndrun" "$ndgen"; do
  if [ ! -x "$tool" ]; then
    echo "difftest: $tool is not built" >&2
    exit 2
  fi
done
export QT_QPA_PLATFORM=offscreen

source "$(dirname "$0")/toolchains.sh"
declare -A passed failed
for language in "${languages[@]}"; do
  passed[$language]=0
  failed[$language]=0
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Builds and runs one language in a folder of its own; writes "ok" or what went wrong to
# $folder/verdict. The folder is removed by the caller.
check_language() {
  local language=$1 project=$2 expected=$3 folder=$4
  local class
  class=$(generate_program "$language" "$project" "$folder") || return
  local file=${source[$language]//%c/$class}
  local make=${build_command[$language]//%c/$class}
  local run=${run_command[$language]//%c/$class}
  mv "$folder/generated" "$folder/$file"
  # A comment that steers the project's own tools has no place in a learner's program.
  local marker
  marker=$(grep -n -m 1 -E 'clang-format|clang-tidy|NOLINT|IWYU pragma' "$folder/$file")
  if [ -n "$marker" ]; then
    echo "marker of the project's tools at line $marker" > "$folder/verdict"
    return
  fi
  if [ -n "$make" ] && ! (cd "$folder" && $make > build.txt 2>&1); then
    echo "build failed: $(grep -m 1 -iE 'error|fatal' "$folder/build.txt" || head -n 1 "$folder/build.txt")" \
      > "$folder/verdict"
    return
  fi
  (cd "$folder" && timeout 60 $run < /dev/null > output.txt 2> errors.txt)
  local status=$?
  if [ $status -ne 0 ]; then
    echo "run failed (status $status): $(tail -n 1 "$folder/errors.txt")" > "$folder/verdict"
    return
  fi
  if cmp -s "$expected" "$folder/output.txt"; then
    echo ok > "$folder/verdict"
    return
  fi
  # The first line where the two differ, with both versions.
  local line
  line=$(awk 'NR == FNR { want[NR] = $0; count = NR; next }
              { seen = FNR; if (FNR > count || want[FNR] != $0) { print FNR; found = 1; exit } }
              END { if (!found) print seen + 1 }' "$expected" "$folder/output.txt")
  echo "line $line: expected [$(sed -n "${line}p" "$expected")] got [$(sed -n "${line}p" "$folder/output.txt")]" \
    > "$folder/verdict"
}

# Checks one seed; writes its report lines to $scratch/$seed.report: "skipped", or one
# "LANGUAGE VERDICT" line per language.
check_seed() {
  local seed=$1
  local dir=$scratch/$seed
  mkdir -p "$dir"
  if ! "$ndrandom" --seed "$seed" "${blocks[@]}" "${extended[@]}" > "$dir/project.ndproj"; then
    echo "ndrandom-failed" > "$scratch/$seed.report"
    rm -rf "$dir"
    return
  fi
  if ! timeout 60 "$ndrun" "$dir/project.ndproj" < /dev/null > "$dir/expected.txt" 2> /dev/null; then
    echo skipped > "$scratch/$seed.report"
    rm -rf "$dir"
    return
  fi
  local language
  for language in "${languages[@]}"; do
    check_language "$language" "$dir/project.ndproj" "$dir/expected.txt" "$dir/$language" &
  done
  wait
  for language in "${languages[@]}"; do
    echo "$language $(cat "$dir/$language/verdict" 2> /dev/null || echo "no verdict")"
  done > "$scratch/$seed.report.part"
  mv "$scratch/$seed.report.part" "$scratch/$seed.report"
  rm -rf "$dir"
}

# Seeds run JOBS at a time; the reports are read in seed order as they complete.
pending=()
for seed in $seeds; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n
  done
  check_seed "$seed" &
  pending+=("$seed")
done
wait

skipped=0
for seed in "${pending[@]}"; do
  report=$scratch/$seed.report
  if grep -qx ndrandom-failed "$report"; then
    echo "seed $seed: ndrandom failed"
    exit 2
  fi
  if grep -qx skipped "$report"; then
    skipped=$((skipped + 1))
    echo "seed $seed: skipped, the interpreter stopped on an error"
    continue
  fi
  while read -r language verdict; do
    if [ "$verdict" = ok ]; then
      passed[$language]=$((passed[$language] + 1))
    else
      failed[$language]=$((failed[$language] + 1))
      echo "seed $seed $language: $verdict"
    fi
  done < "$report"
done

echo
echo "skipped seeds (interpreter error): $skipped"
status=0
for language in "${languages[@]}"; do
  total=$((passed[$language] + failed[$language]))
  echo "$language: ${passed[$language]}/$total passed"
  [ "${failed[$language]}" -eq 0 ] || status=1
done
exit $status
