#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DNODREL_BUILD_TESTS=OFF -DNODREL_BUILD_BENCH=OFF -DNODREL_BUILD_TOOLS=OFF >/dev/null
cmake --build build --target nodrel
exec ./build/app/nodrel "$@"
