#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Nodrel needs.
# Does nothing when all of them are present; works as root or through sudo.
set -euo pipefail

packages=(
  # build
  locales cmake ninja-build g++ pkg-config
  # Qt 6 and the libraries the program links
  qt6-base-dev qt6-base-dev-tools qt6-l10n-tools qt6-image-formats-plugins qt6-translations-l10n
  libqscintilla2-qt6-dev libpugixml-dev libssl-dev libgl-dev
  # fonts the interface falls back to
  fonts-dejavu-core
  # the test manager's network listing (ip addr)
  iproute2
  # tests and benchmarks (pdftoppm turns exported PDF pages back into pixels)
  libgtest-dev libgmock-dev libbenchmark-dev poppler-utils
  # toolchains the generated programs are checked with
  fp-compiler fp-units-base fp-units-rtl mono-mcs mono-runtime default-jdk-headless nodejs python3
)

# A decimal-comma locale, so that tests can prove number formatting ignores the process locale.
ensure_locale() {
  locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$' && return 0
  command -v localedef >/dev/null || return 0
  "${sudo_cmd[@]}" localedef -i pl_PL -f UTF-8 pl_PL.UTF-8 || true
}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ ${#sudo_cmd[@]} -gt 0 ] && ! command -v sudo >/dev/null; then
    echo "Please run as root or install sudo." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
ensure_locale
