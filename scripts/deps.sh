#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, and only those missing.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config ccache python3 lld
  clang libclang-rt-14-dev
  qt6-base-dev libicu-dev libfontconfig-dev
  qcoro-qt6-dev qt6-image-formats-plugins dbus-daemon
  libcmark-gfm-dev libcmark-gfm-extensions-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev zlib1g-dev
  openssl
  fonts-dejavu-core
  libqt6svg6
  poppler-utils
  xvfb xdotool xauth
  git rsync
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-gi
  dpkg-dev desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# Unpacked for one test case only, never installed; without them that case is skipped.
fetch_noto() { "$(dirname "$0")/noto-fonts.sh" fetch || echo "The Noto fonts were not fetched."; }
[ ${#missing[@]} -eq 0 ] && { fetch_noto; exit 0; }

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get -o DPkg::Lock::Timeout=600 update -q
$sudo apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
fetch_noto
