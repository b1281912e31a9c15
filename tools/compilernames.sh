#!/bin/bash
# Prints the names the compilers of generated programs bring in without the program naming them,
# the lists ReservedNames.cpp keeps as data (PascalUnits, PascalLinkedUnits, CSharpNamespaceMembers):
# run it again when Free Pascal or Mono is upgraded, and copy what it prints there.
#
#   pascal scope: the units a program of the generator's uses clause (SysUtils, Classes, Math)
#     loads itself, whose names it cannot give to anything ("Duplicate identifier");
#   pascal linked: every unit such a program links, whose names it cannot take for itself (the
#     linker finds a unit's symbols twice);
#   csharp: "First.Last" for each namespace (and each type of a one-part namespace) of the
#     assemblies mcs references by default, but System's, which every program writes: inside a
#     namespace named First, a Last of the program's code would mean that member.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

printf 'program names;\n{$mode objfpc}{$H+}\nuses SysUtils, Classes, Math;\nbegin\nend.\n' > names.pas
fpc -vu names.pas > units.txt 2>&1
echo "pascal scope: $(grep -oiP '^\(NAMES\)\s+Load from NAMES \(\w+\) unit \K\w+' units.txt | tr A-Z a-z | sort -u | tr '\n' ' ')"
echo "pascal linked: $(grep -oiP '(Registering new|Loading) unit \K\w+' units.txt | tr A-Z a-z | sort -u | tr '\n' ' ')"

cat > lister.cs <<'EOF'
using System;
using System.Reflection;

// Prints "assembly namespace type generic" for every top-level type of the assemblies named.
static class Lister {
  static void Main(string[] paths) {
    foreach (string path in paths) {
      Type[] types;
      string name;
      try {
        Assembly assembly = Assembly.LoadFrom(path);
        name = assembly.GetName().Name;
        try { types = assembly.GetTypes(); }
        catch (ReflectionTypeLoadException e) { types = e.Types; }
      } catch (Exception) { continue; }
      foreach (Type type in types) {
        if (type == null || type.DeclaringType != null) continue;
        string typeName = type.Name;
        int tick = typeName.IndexOf('`');
        if (tick >= 0) typeName = typeName.Substring(0, tick);
        Console.WriteLine(name + " " + (type.Namespace ?? "-") + " " + typeName + " " + (tick >= 0 ? "g" : "-")
                          + " " + (type.IsPublic ? "public" : "-"));
      }
    }
  }
}
EOF
mcs -out:lister.exe lister.cs > /dev/null
libdir=$(dirname "$(readlink -f "$(command -v mcs)")")/../lib/mono/4.5
[ -f "$libdir/mscorlib.dll" ] || libdir=/usr/lib/mono/4.5
mono lister.exe "$libdir"/*.dll > types.txt 2> /dev/null
# An assembly is referenced by default when a public type of it compiles without -r.
defaults=()
for assembly in $(cut -d' ' -f1 types.txt | sort -u); do
  type=$(awk -v a="$assembly" '$1 == a && $2 != "-" && $4 == "-" && $5 == "public" {print $2 "." $3; exit}' types.txt)
  [ -n "$type" ] || continue
  printf 'class P { static void Main() { System.Type t = typeof(global::%s); } }\n' "$type" > probe.cs
  if mcs -out:probe.exe probe.cs > /dev/null 2>&1; then defaults+=("$assembly"); fi
done
members=$(for assembly in "${defaults[@]}"; do awk -v a="$assembly" '$1 == a' types.txt; done \
  | awk '$2 != "-" { n = split($2, p, "."); print (n >= 2 ? p[1] "." p[2] : $2 "." $3) }' \
  | grep -v '[^A-Za-z0-9_.]' | grep -v '^System\.' | sort -u | tr '\n' ' ')
echo "csharp (${defaults[*]}): $members"
