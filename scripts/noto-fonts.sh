#!/usr/bin/env bash
# The Noto fonts a Debian desktop install brings, unpacked into a folder of our own and never
# installed, so that the code font's tests also run where fontconfig's "monospace" is Noto
# Sans Mono, a family it does not record as monospaced.
#   scripts/noto-fonts.sh fetch                 downloads and unpacks them, once
#   scripts/noto-fonts.sh run PROGRAM:FILTER... runs each test program with that gtest filter,
#                                               fontconfig seeing the fonts and preferring
#                                               Noto Sans Mono for "monospace"
# `run` exits 77 (skipped) when the fonts have not been fetched.
set -euo pipefail

folder="${PENNWICK_NOTO_FONTS:-${XDG_CACHE_HOME:-$HOME/.cache}/pennwick/noto-fonts}"
packages=(fonts-noto-core fonts-noto-mono)

case "${1:-}" in
fetch)
  [ -f "$folder/fetched" ] && exit 0
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  (cd "$work" && apt-get download "${packages[@]}" >/dev/null)
  mkdir -p "$folder/root"
  for deb in "$work"/*.deb; do dpkg-deb -x "$deb" "$folder/root"; done
  touch "$folder/fetched"
  ;;
run)
  shift
  if [ ! -f "$folder/fetched" ]; then
    echo "The Noto fonts are not fetched (scripts/noto-fonts.sh fetch): skipped."
    exit 77
  fi
  config=$(mktemp -d)
  trap 'rm -rf "$config"' EXIT
  cat >"$config/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <include ignore_missing="no">/etc/fonts/fonts.conf</include>
  <dir>$folder/root/usr/share/fonts</dir>
  <cachedir>$config/cache</cachedir>
  <alias binding="strong">
    <family>monospace</family>
    <prefer><family>Noto Sans Mono</family></prefer>
  </alias>
</fontconfig>
CONF
  export FONTCONFIG_FILE="$config/fonts.conf"
  if [ "$(fc-match -f '%{family}' monospace)" != "Noto Sans Mono" ]; then
    echo "fontconfig does not take Noto Sans Mono for monospace" >&2
    exit 1
  fi
  status=0
  for test in "$@"; do
    "${test%%:*}" --gtest_brief=1 --gtest_filter="${test#*:}" || status=1
  done
  exit "$status"
  ;;
*)
  echo "usage: $0 fetch | run PROGRAM:FILTER..." >&2
  exit 2
  ;;
esac
