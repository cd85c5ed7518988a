#!/usr/bin/env bash
# Installs every Debian package that the build, the program and the tests need.
# Safe to run again; prints nothing on success unless something was installed.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev libgl-dev
  # the tests deliver the window manager's close as the window system does
  qt6-base-private-dev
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
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq >/dev/null
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The program runs in a Japanese locale (scripts/run): dates, the file dialogs and input methods
# follow it. Generated once; locale-gen keeps it from then on.
if ! locale -a 2>/dev/null | grep -qiE '^ja_JP\.utf-?8$'; then
  if grep -qE '^# *ja_JP\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    $SUDO sed -i -E 's/^# *(ja_JP\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  elif ! grep -qE '^ja_JP\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'ja_JP.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  fi
  $SUDO locale-gen >/dev/null
fi
