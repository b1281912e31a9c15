#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Nodrel needs.
# Does nothing when all of them are present; works as root or through sudo.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # Qt 6 and the libraries the program links
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-image-formats-plugins qt6-translations-l10n
  libqscintilla2-qt6-dev libpugixml-dev libgl-dev
  # fonts the interface falls back to
  fonts-dejavu-core
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # toolchains the generated programs are checked with
  fp-compiler fp-units-base fp-units-rtl mono-mcs mono-runtime default-jdk-headless nodejs python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Please run as root or install sudo." >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
