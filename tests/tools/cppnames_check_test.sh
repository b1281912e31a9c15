#!/usr/bin/env bash
# tests/tools/cppnames_check_test.sh lacking|extra
#
# tools/cppnames.sh --check against a copy of the committed table changed one way:
#   lacking  the copy lacks a name the headers declare ("time"): the check must fail and name it;
#   extra    the copy holds a name no header declares: the check must pass and note the name.
set -u
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
table=$root/flowchart/codegen/CppGlobalNames.inc
case ${1:-} in
  lacking)
    grep -vx '"time",' "$table" > "$work/table.inc"
    if "$root/tools/cppnames.sh" --check "$work/table.inc" > "$work/out.txt" 2> "$work/err.txt"; then
      echo "the check passed on a table lacking \"time\"" >&2
      exit 1
    fi
    if ! grep -qw time "$work/err.txt"; then
      echo "the failure does not name \"time\":" >&2
      cat "$work/err.txt" >&2
      exit 1
    fi
    ;;
  extra)
    { cat "$table"; echo '"zz_no_header_declares_this",'; } > "$work/table.inc"
    if ! "$root/tools/cppnames.sh" --check "$work/table.inc" > "$work/out.txt" 2> "$work/err.txt"; then
      echo "the check failed on a table holding an extra name:" >&2
      cat "$work/err.txt" >&2
      exit 1
    fi
    grep -q '^note: .*zz_no_header_declares_this' "$work/out.txt" \
      || { echo "no note names the extra name:" >&2; cat "$work/out.txt" >&2; exit 1; }
    ;;
  *) echo "usage: $0 lacking|extra" >&2; exit 2 ;;
esac
echo "ok: $1"
