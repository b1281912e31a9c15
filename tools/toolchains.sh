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
