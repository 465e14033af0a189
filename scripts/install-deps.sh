#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Velistra 3D need.
# Only what is missing is installed; run as root or with sudo available.
set -euo pipefail

packages=(
  # toolchain
  cmake ninja-build ccache g++ clang lld libclang-rt-14-dev pkg-config
  # libraries
  qtbase5-dev qtbase5-dev-tools libqt5opengl5-dev libqt5svg5-dev qttools5-dev-tools
  qttranslations5-l10n libcurl4-openssl-dev
  zlib1g-dev libopenjp2-7-dev libdcmtk-dev qtkeychain-qt5-dev
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libxcb1-dev libxml2-utils openssl admesh libcgal-dev libeigen3-dev libnanoflann-dev
  assimp-utils assimp-testmodels libassimp-dev python3-meshio python3-vtk9
  python3 python3-aiosmtpd python3-numpy python3-scipy python3-pyftpdlib python3-openssl
  imagemagick libjpeg-turbo-progs pngcheck python3-pil poppler-utils
  # a print server started by a test, printing to PDF
  cups-daemon cups-client printer-driver-cups-pdf
  # the study container's ISO image and CD burning
  xorriso
  dcmtk libgdcm-tools libopenjp2-tools python3-pydicom python3-vtk9 libgdcm-dev python3-gdcm
  dbus gnome-keyring libsecret-tools
  # 3D mouse (spacenavd client library)
  libspnav-dev
  # the 3D text's glyph outlines in tests
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
