#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Safe to run again.
# Usage: scripts/install-deps.sh [--hosts]   (--hosts adds the real DAWs used by the host checks)
set -euo pipefail
pkgs=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libx11-dev libxtst-dev xvfb x11-utils openbox
  libcairo2-dev libfreetype-dev libpng-dev libjpeg62-turbo-dev zlib1g-dev
  xdg-utils locales
  # The Windows build: the MinGW-w64 cross compiler, the tools that fetch and unpack Debian's source packages of its
  # libraries (scripts/windows-deps.sh), and Wine to run its programs.
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 dpkg-dev xz-utils make wine64
)
if [[ "${1:-}" == "--hosts" ]]; then
  pkgs+=(ardour zam-plugins qtractor libqt6core6 jackd2 xdotool)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# Tests prove that numbers ignore a decimal-comma locale, and under Wine that LANG chooses the user's UI language
# (Wine maps only a locale the system has): make sure these exist.
for name in de_DE fr_FR es_ES it_IT en_US ja_JP; do
  if ! locale -a 2>/dev/null | grep -qi "^$name\.utf-\?8$"; then
    sudo_cmd=""
    [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
    $sudo_cmd localedef -i "$name" -f UTF-8 "$name.UTF-8"
  fi
done
