#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and be tested.
# Does nothing when they are all present already.
set -euo pipefail

packages=(
  # build
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
  # the sound server's client library, for the sound output module
  libpulse-dev
  libgtest-dev libbenchmark-dev
  # libFuzzer, the sanitizer runtimes, coverage for the fuzz script; X11 headers for the start-up probe
  clang libclang-rt-14-dev llvm-14 libx11-dev
  # fonts metric-compatible with the ones the windows are designed with
  fontconfig fonts-liberation2 fonts-comic-neue
  # sound: a private sound server for the playback tests
  pulseaudio pulseaudio-utils sox pipewire wireplumber pipewire-pulse
  # real windows, a window manager, screenshots and accessibility for end-to-end tests
  xvfb xauth xdotool x11-utils openbox imagemagick at-spi2-core python3-pyatspi dbus
  # install checks
  desktop-file-utils appstream
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  sudo=sudo
else
  sudo=
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
