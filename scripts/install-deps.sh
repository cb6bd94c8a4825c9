#!/bin/bash
# Installs the Debian packages that building, testing and running need; apt-get runs only when
# something is missing, so a second call costs nothing.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config git openssl ccache
  qt6-base-dev qt6-declarative-dev qml6-module-qtquick qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-dialogs
  qml6-module-qtquick-shapes qml6-module-qtquick-window qml6-module-qtqml-workerscript
  qml6-module-qt5compat-graphicaleffects qt6-charts-dev qml6-module-qtcharts qt6-connectivity-dev
  qt6-svg-dev qt6-shadertools-dev qt6-shader-baker qtkeychain-qt6-dev libsecret-1-0 qcoro-qt6-dev nlohmann-json3-dev
  libcpp-httplib-dev libsqlite3-dev libqrencode-dev libsodium-dev libssl-dev zlib1g-dev
  libudev-dev libcups2-dev cups cups-filters qt6-translations-l10n qt6-l10n-tools qt6-tools-dev
  libbenchmark-dev curl xdotool nginx
  clang-14 libclang-rt-14-dev clang-format-14 qt6-declarative-dev-tools qml6-module-qtqml
  qml6-module-qtqml-models
  fonts-noto-color-emoji
  xvfb xauth libgl1-mesa-dri gnome-keyring dbus-daemon python3-dbusmock imagemagick
  dpkg-dev file desktop-file-utils appstream
  at-spi2-core python3-pyatspi
)

missing=()
for p in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "installed" ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -eq 0 ]] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
