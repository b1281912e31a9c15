# Sourced by difftest.sh and realdiff.sh: the six languages of the generated programs, the file
# each is written to, and the commands that build and run it in its own folder (%c stands for
# the Java class's name).
languages=(pascal cpp csharp java javascript python)
declare -A source=([pascal]=program.pas [cpp]=program.cpp [csharp]=program.cs [java]=%c.java
                   [javascript]=program.js [python]=program.py)
declare -A build_command=([pascal]="fpc -v0 -oprogram program.pas"
                          [cpp]="g++ -std=c++11 -w -o program program.cpp"
                          [csharp]="mcs -nowarn:162,168,219,414 -out:program.exe program.cs"
                          [java]="javac -nowarn %c.java" [javascript]="" [python]="")
declare -A run_command=([pascal]="./program" [cpp]="./program" [csharp]="mono program.exe"
                        [java]="java -cp . %c" [javascript]="node program.js" [python]="python3 program.py")

# Writes LANGUAGE's program of PROJECT to FOLDER/generated with $ndgen and prints the name of its
# class (%c; Program when it has none). When ndgen fails, the verdict says so and it returns 1.
generate_program() {
  local language=$1 project=$2 folder=$3
  mkdir -p "$folder"
  if ! "$ndgen" --lang "$language" "$project" > "$folder/generated" 2> "$folder/ndgen.txt"; then
    echo "ndgen failed: $(head -n 1 "$folder/ndgen.txt")" > "$folder/verdict"
    return 1
  fi
  local class
  class=$(grep -m 1 -oP '^class \K\w+' "$folder/generated")
  echo "${class:-Program}"
}
