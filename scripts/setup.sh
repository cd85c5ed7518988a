#!/usr/bin/env bash
# Installs every Debian package that the build, the program and the tests need.
# Safe to run again; prints nothing on success unless something was installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev libgl-dev
  qt6-translations-l10n
  libsqlite3-dev sqlite3
  libxlsxwriter-dev
  liblhasa-dev lhasa
  mdbtools mdbtools-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-noto-cjk fonts-ipafont-mincho
  xvfb xauth
  poppler-utils unzip
  ccache
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
