#!/usr/bin/env bash
# tools/cppnames.sh [--check [TABLE]]
#
# Writes flowchart/codegen/CppGlobalNames.inc: the names a generated C++ program cannot give a
# variable or a function of its own, because a header it may include declares them at global
# scope or defines them as macros on this system (time, remove, y1, j0, errno, ...), or because
# g++ predefines them as macros in its default GNU mode (linux, unix). The headers are the
# "#include" lines of the code generator's runtime pieces and program template.
#
# Only names of lower-case letters, digits and "_" are kept: the generator writes every name of
# a chart in lower case, so a name with a capital letter can never meet one.
#
# With --check the table is made again and compared with the committed one (or with TABLE):
# when the headers declare a name the table lacks, it lists them and exits with 1, since a chart
# name written as one of them can break a generated program; a name the table holds that the
# headers no longer declare (an older system, or a header that dropped it) only costs a chart
# name its plain spelling, so such names are listed as a note and the exit status is 0.
#
# How a name is found: every lower-case word of the preprocessed headers is declared once more at
# global scope as "typedef int NAME;" after the headers; g++ refuses exactly those the headers
# already declare (functions, variables, types, structure tags, namespaces). Macro names come
# from g++ -dM, keywords are left to the generator's own table.

set -eu
table=""
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  [ -n "${2:-}" ] && table=$(realpath -m -- "$2")
fi
cd "$(dirname "$0")/.."
table=${table:-flowchart/codegen/CppGlobalNames.inc}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

grep -ohE '#include <[a-z_]+>' flowchart/codegen/RuntimeHelpers.cpp flowchart/codegen/Dictionary.cpp \
  | sort -u > "$work/headers.cpp"

lower='^[a-z_][a-z0-9_]*$'
{
  g++ -std=gnu++17 -dM -E "$work/headers.cpp"
  g++ -std=c++11 -dM -E "$work/headers.cpp"
} | awk '$1 == "#define" { sub(/\(.*/, "", $2); print $2 }' | grep -E "$lower" | sort -u > "$work/macros.txt"

# C++ keywords, whose typedef fails for another reason; the generator lists them itself.
printf '%s\n' alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t \
  char32_t class compl concept const consteval constexpr constinit const_cast continue co_await co_return \
  co_yield decltype default delete do double dynamic_cast else enum explicit export extern false float for \
  friend goto if inline int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private \
  protected public register reinterpret_cast requires return short signed sizeof static static_assert \
  static_cast struct switch template this thread_local throw true try typedef typeid typename union unsigned \
  using virtual void volatile wchar_t while xor xor_eq | sort -u > "$work/keywords.txt"

g++ -std=c++11 -E -P "$work/headers.cpp" | grep -oE '[A-Za-z_][A-Za-z0-9_]*' | grep -E "$lower" | sort -u \
  | comm -23 - "$work/macros.txt" | comm -23 - "$work/keywords.txt" > "$work/candidates.txt"

{
  cat "$work/headers.cpp"
  sed 's/.*/typedef int &;/' "$work/candidates.txt"
} > "$work/probe.cpp"
offset=$(wc -l < "$work/headers.cpp")
g++ -std=c++11 -fsyntax-only -fmax-errors=0 "$work/probe.cpp" > "$work/errors.txt" 2>&1 || true
grep -oE "^$work/probe.cpp:[0-9]+:[0-9]+: error" "$work/errors.txt" | cut -d: -f2 | sort -un \
  | awk -v o="$offset" '$1 > o { print $1 - o }' > "$work/lines.txt"
awk 'NR == FNR { bad[$1] = 1; next } bad[FNR]' "$work/lines.txt" "$work/candidates.txt" > "$work/declared.txt"

{
  echo "// Made by tools/cppnames.sh from the headers of this system; do not edit by hand."
  echo "// The lower-case names the headers of a generated C++ program declare at global scope"
  echo "// or define as macros, and the macros g++ predefines in its GNU mode."
  sort -u "$work/macros.txt" "$work/declared.txt" | awk '{ printf "\"%s\",\n", $1 }'
} > "$work/table.inc"

if [ "$check" = 1 ]; then
  [ -r "$table" ] || { echo "$table cannot be read" >&2; exit 2; }
  names() { grep -oE '^"[^"]+",$' "$1" | tr -d '",' | sort -u; }
  names "$table" > "$work/held.txt"
  names "$work/table.inc" > "$work/declared-now.txt"
  comm -13 "$work/held.txt" "$work/declared-now.txt" > "$work/missing.txt"
  comm -23 "$work/held.txt" "$work/declared-now.txt" > "$work/dropped.txt"
  if [ -s "$work/dropped.txt" ]; then
    echo "note: $table holds names the headers of this system no longer declare (kept; run" \
      "tools/cppnames.sh to drop them):" $(cat "$work/dropped.txt")
  fi
  if [ -s "$work/missing.txt" ]; then
    echo "$table lacks names the headers of this system declare:" $(cat "$work/missing.txt") >&2
    echo "run tools/cppnames.sh to add them" >&2
    exit 1
  fi
  echo "$table holds every name the headers of this system declare"
else
  cp "$work/table.inc" "$table"
  echo "$table: $(($(wc -l < "$table") - 3)) names"
fi
