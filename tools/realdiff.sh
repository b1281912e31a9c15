#!/usr/bin/env bash
# tools/realdiff.sh [--keep DIR] BUILD_DIR
#
# Measures which real built-ins of the generated programs print otherwise than the interpreter.
# One chart computes each of them over three sets of arguments: 5,000 spread over the function's
# range (for sinh, cosh and tanh 5,000 more over -710 to 710, where sinh and cosh are finite), a
# few thousand with two or three decimals (i / 100, i / 1000) and the multiples of pi/12 in its
# domain. ndrun runs it, and the program ndgen writes in each language is built and run
# with the commands of tools/toolchains.sh. Prints, per language, each function with the number of
# its arguments whose printed value (15 significant digits) differs, and for each function the
# first such argument with both values.
#
#   --keep DIR  leave the project, the outputs and the programs in DIR (created)
#
# Exit status: 0 the measurement ran (whatever it found), 2 wrong arguments, tools missing, or a
# program that did not build or run.

set -u

usage() {
  echo "usage: tools/realdiff.sh [--keep DIR] BUILD_DIR" >&2
  exit 2
}
keep=""
while [ $# -gt 0 ]; do
  case $1 in
    --keep) [ $# -ge 2 ] || usage; keep=$2; shift 2 ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ $# -eq 1 ] || usage
build=$(cd "$1" && pwd) || exit 2
ndrun=$build/tools/ndrun/ndrun
ndgen=$build/tools/ndgen/ndgen
for tool in "$ndrun" "$ndgen"; do
  if [ ! -x "$tool" ]; then
    echo "realdiff: $tool is not built" >&2
    exit 2
  fi
done
export QT_QPA_PLATFORM=offscreen

if [ -n "$keep" ]; then
  mkdir -p "$keep" || exit 2
  scratch=$(cd "$keep" && pwd)
else
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
fi

# Each row: name, expression of x, then per set the first and last index and x of i ("-": the
# set is left out). Arguments stay where every language gives a finite result (Free Pascal and
# Python stop on NaN and infinities).
# Spread: 5,000 steps over the range, each shifted by an irrational part of a step, so that the
# arguments take all 17 digits rather than a few decimals.
spread() { echo "$1 + ($2 - $1) * (i + 0.41421356237309515) / 5000"; }
functions=(
  "sin|sin(x)|0 4999 $(spread -100 100)|1 4000 i / 100|-96 96 i * pi / 12"
  "cos|cos(x)|0 4999 $(spread -100 100)|1 4000 i / 100|-96 96 i * pi / 12"
  "tan|tan(x)|0 4999 $(spread -100 100)|1 4000 i / 100|-96 96 i * pi / 12"
  "cot|cot(x)|0 4999 $(spread -100 100)|1 4000 i / 100|1 96 i * pi / 12"
  "cot|cot(x)|-|-|-96 -1 i * pi / 12"
  "arcsin|arcsin(x)|0 4999 $(spread -1 1)|-1000 1000 i / 1000|-3 3 i * pi / 12"
  "arccos|arccos(x)|0 4999 $(spread -1 1)|-1000 1000 i / 1000|-3 3 i * pi / 12"
  "arctan|arctan(x)|0 4999 $(spread -100 100)|1 4000 i / 100|-96 96 i * pi / 12"
  "sinh|sinh(x)|0 4999 $(spread -20 20)|-2000 2000 i / 100|-76 76 i * pi / 12"
  "sinh|sinh(x)|0 4999 $(spread -710 710)|-|-"
  "cosh|cosh(x)|0 4999 $(spread -20 20)|-2000 2000 i / 100|-76 76 i * pi / 12"
  "cosh|cosh(x)|0 4999 $(spread -710 710)|-|-"
  "tanh|tanh(x)|0 4999 $(spread -20 20)|-2000 2000 i / 100|-76 76 i * pi / 12"
  "tanh|tanh(x)|0 4999 $(spread -710 710)|-|-"
  "sqrt|sqrt(x)|0 4999 $(spread 0 1000)|1 4000 i / 100|1 96 i * pi / 12"
  "sqr|sqr(x)|0 4999 $(spread -1000 1000)|-4000 4000 i / 100|-96 96 i * pi / 12"
  "ln|ln(x)|0 4999 $(spread 0 1000)|1 4000 i / 100|1 96 i * pi / 12"
  "log10|log10(x)|0 4999 $(spread 0 1000)|1 4000 i / 100|1 96 i * pi / 12"
  "log2|log2(x)|0 4999 $(spread 0 1000)|1 4000 i / 100|1 96 i * pi / 12"
  "logn|logn(3, x)|0 4999 $(spread 0 1000)|1 4000 i / 100|1 96 i * pi / 12"
  "exp|exp(x)|0 4999 $(spread -50 50)|-2000 2000 i / 100|-96 96 i * pi / 12"
  "power|power(x, 2)|0 4999 $(spread -1000 1000)|-4000 4000 i / 100|-96 96 i * pi / 12"
  "power|power(x, 3.7)|0 4999 $(spread 0 100)|1 4000 i / 100|1 96 i * pi / 12"
  "**|x ** 2|0 4999 $(spread -1000 1000)|-4000 4000 i / 100|-96 96 i * pi / 12"
  "**|x ** 0.3|0 4999 $(spread 0 1000)|1 4000 i / 100|1 96 i * pi / 12"
  "degtorad|degtorad(x)|0 4999 $(spread -1000 1000)|-4000 4000 i / 100|-96 96 i * pi / 12"
  "radtodeg|radtodeg(x)|0 4999 $(spread -1000 1000)|-4000 4000 i / 100|-96 96 i * pi / 12"
)
sets=(spread decimals pi/12)

style='lock-deleting="false" lock-modifing="false" pen-color="$003A3A3A" pen-width="1" pen-pattern="0" brush-color="$00EEEEEE" brush-alpha="255" font-name="default" font-size="10" font-color="clBlack" font-styles=""'
# A counting loop over i that sets x and prints "NAME SET i x value".
loop() {
  local name=$1 expression=$2 set=$3 from=$4 to=$5 argument=$6
  cat << EOF
<for-block $style><iterator>i</iterator><range-from>$from</range-from><range-to>$to</range-to><is-down-to value="0" />
<for-block-list count="2">
<assign-block $style><expression>x := $argument</expression></assign-block>
<output-block $style><format>$name $set %d %.17e %s%\n</format>
<variable-string-array length="3"><element>i</element><element>x</element><element>tostring($expression)</element></variable-string-array></output-block>
</for-block-list></for-block>
EOF
}

blocks=""
count=0
for row in "${functions[@]}"; do
  IFS='|' read -r name expression ranges[0] ranges[1] ranges[2] <<< "$row"
  for k in 0 1 2; do
    [ "${ranges[$k]}" = - ] && continue
    read -r from to argument <<< "${ranges[$k]}"
    blocks+=$(loop "$name" "$expression" "${sets[$k]}" "$from" "$to" "$argument")$'\n'
    count=$((count + 1))
  done
done

cat > "$scratch/realdiff.ndproj" << EOF
<?xml version="1.0"?>
<nodrel-project version="1.2.0" fpc="3.2.2">
<name>realdiff</name>
<description>The real built-ins over spread arguments, arguments with few decimals and the multiples of pi/12.</description>
<author>realdiff</author>
<date-created>01.01.2026 00:00:00</date-created>
<date-modified>01.01.2026 00:00:00</date-modified>
<flowchart-list count="1" active="0">
<flowchart id="0">
<memory-manager name="main">
<returns type="0"></returns>
<variable-list>
<data name="i" kind="mvkInteger">0</data>
<data name="x" kind="mvkReal">0</data>
</variable-list>
<const-list />
<parameter-list />
</memory-manager>
<main-block $style>
<any-block-list count="$count">
$blocks</any-block-list>
</main-block>
</flowchart>
</flowchart-list>
</nodrel-project>
EOF

if ! "$ndrun" "$scratch/realdiff.ndproj" < /dev/null > "$scratch/expected.txt" 2> "$scratch/ndrun.txt"; then
  echo "realdiff: the interpreter stopped: $(tail -n 1 "$scratch/ndrun.txt")" >&2
  exit 2
fi

# The build and run commands of the generated-programs test.
source "$(dirname "$0")/toolchains.sh"

# Builds and runs one language in its folder; writes "ok" or what went wrong to its verdict.
run_language() {
  local language=$1 folder=$scratch/$1
  local class
  class=$(generate_program "$language" "$scratch/realdiff.ndproj" "$folder") || return
  local make=${build_command[$language]//%c/$class} run=${run_command[$language]//%c/$class}
  mv "$folder/generated" "$folder/${source[$language]//%c/$class}"
  if [ -n "$make" ] && ! (cd "$folder" && $make > build.txt 2>&1); then
    echo "build failed: $(grep -m 1 -iE 'error|fatal' "$folder/build.txt" || head -n 1 "$folder/build.txt")" \
      > "$folder/verdict"
    return
  fi
  if ! (cd "$folder" && $run < /dev/null > output.txt 2> errors.txt); then
    echo "run failed: $(tail -n 1 "$folder/errors.txt")" > "$folder/verdict"
    return
  fi
  echo ok > "$folder/verdict"
}

for language in "${languages[@]}"; do
  run_language "$language" &
done
wait

status=0
for language in "${languages[@]}"; do
  verdict=$(cat "$scratch/$language/verdict")
  if [ "$verdict" != ok ]; then
    echo "$language: $verdict"
    status=2
    continue
  fi
  # Lines "NAME SET i x value" side by side: per function the count and the first difference.
  awk -v language="$language" '
    NR == FNR { want[NR] = $0; count = NR; next }
    {
      if (FNR > count || want[FNR] == $0) next
      split(want[FNR], w, " ")
      # An argument computed otherwise is counted apart: its value says nothing of the function.
      key = w[4] == $4 ? w[1] : "(argument)"
      if (!(key in differs)) { order[++functions] = key; first[key] = w[1] " " w[2] " x = " w[4] ": " w[5] " against " $4 " " $5 }
      differs[key]++
    }
    END {
      if (FNR != count) print language ": printed " FNR " lines, the interpreter " count
      line = language ":"
      if (functions == 0) line = line " none"
      for (k = 1; k <= functions; k++) line = line (k > 1 ? "," : "") " " order[k] " " differs[order[k]]
      print line
      for (k = 1; k <= functions; k++) print "  " order[k] " (" first[order[k]] ")"
    }' "$scratch/expected.txt" "$scratch/$language/output.txt"
done
echo "lines compared: $(wc -l < "$scratch/expected.txt")"
exit $status
