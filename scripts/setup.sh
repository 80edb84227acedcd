#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs. Does nothing when they are
# all present already.
#
#   setup.sh --play   what building and playing need (scripts/play.sh)
#   setup.sh          that and everything the tests need (scripts/test.sh)
set -euo pipefail

play_packages=(
  # build
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins
  # the sound server's client library, for the sound output module
  libpulse-dev
  # the X server's client library, for frame extents and window activation
  libxcb1-dev
  # the Wayland client library, its protocol descriptions and their code
  # generator, for what a native Wayland window asks of the compositor
  libwayland-dev wayland-protocols
  # fonts metric-compatible with the ones the windows are designed with
  fontconfig fonts-liberation2 fonts-comic-neue
)

test_packages=(
  libgtest-dev libbenchmark-dev
  # libFuzzer, the sanitizer runtimes, coverage for the fuzz script; X11 headers for the start-up probe
  clang libclang-rt-14-dev llvm-14 libx11-dev
  # XTest and DAMAGE headers for the press bench's probe, which presses and watches the paint from outside
  libxtst-dev libxdamage-dev
  # the format check of the sources and the shell scripts
  clang-format-14 shellcheck
  # sound: a private sound server for the playback tests
  pulseaudio pulseaudio-utils sox pipewire wireplumber pipewire-pulse
  # real windows, a window manager, screenshots and accessibility for end-to-end tests
  xvfb xauth xdotool x11-utils openbox imagemagick at-spi2-core python3-pyatspi dbus
  # xrandr, to split one X screen into two monitors for the placement test
  x11-xserver-utils
  # a Wayland compositor and Qt's Wayland platform, for the Wayland end-to-end test
  weston qt6-wayland
  # GNOME's compositor with XWayland, and window manager requests from outside, for the window rules tests;
  # GStreamer's PipeWire source, which reads mutter's screen cast for the native Wayland checks
  mutter xwayland wmctrl gstreamer1.0-tools gstreamer1.0-pipewire
  # install checks: the desktop files, and the Debian package built, checked and installed
  desktop-file-utils appstream debhelper dpkg-dev lintian man-db git
)

case ${1:-} in
  --play) packages=("${play_packages[@]}") ;;
  "") packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [--play]" >&2; exit 2 ;;
esac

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
