#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get, draws a screenshot with the installed
# program, validates its desktop entry and AppStream metadata, then purges it and checks
# that none of its files is left. Installs system-wide, so it needs root (or sudo); it
# leaves the machine as it found it, and refuses to run over a pennwick package that is
# already installed.
set -euo pipefail
cd "$(dirname "$0")/.."

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  # Never a password prompt: the test may run in the background.
  sudo="sudo -n"
  $sudo true || { echo "The package test needs root, or sudo without a password prompt."; exit 1; }
fi
apt() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -q "$@"; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

if dpkg-query -W pennwick >/dev/null 2>&1; then
  echo "A pennwick package is already installed; the package test leaves it alone and does not run."
  exit 1
fi

work=$(mktemp -d)
chmod 755 "$work"                    # apt reads the package as its own user
added=()
# Purges pennwick and what apt brought in for it, those of them that are there.
purge() {
  local present=()
  for p in pennwick "${added[@]}"; do dpkg-query -W "$p" >/dev/null 2>&1 && present+=("$p"); done
  [ ${#present[@]} -eq 0 ] || apt purge -y "${present[@]}"
}
cleanup() {
  local status=$?
  purge >/dev/null 2>&1 || true
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT

scripts/package.sh "$work/deb" >"$work/package.log" 2>&1 || { cat "$work/package.log"; exit 1; }
deb=$(ls "$work"/deb/pennwick_*.deb)
echo "built $(basename "$deb")"

# Whatever else apt brings in for the package goes again with it; what it would upgrade
# could not be put back.
for p in $(apt-get -s install "$deb" | awk '$1 == "Inst" && $2 != "pennwick" { print $2 }'); do
  if installed "$p"; then
    echo "Installing the package would upgrade $p; the package test does not run."
    exit 1
  fi
  added+=("$p")
done
# The folders the package shares with others stay; everything else of it must go.
mapfile -t shipped < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^/*$')
existing=()
for path in "${shipped[@]}"; do
  if [ -d "$path" ] && [ ! -L "$path" ]; then
    existing+=("$path")
  elif [ -e "$path" ] || [ -L "$path" ]; then
    echo "$path is already there, from no package; the package test would replace it and does not run."
    exit 1
  fi
done

apt install -y "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
installed pennwick || { echo "apt-get did not install pennwick"; cat "$work/install.log"; exit 1; }
mapfile -t listed < <(dpkg -L pennwick)

# The installed program draws its window over the sample project, with settings of its own.
mkdir -m 700 "$work/config"
XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/config" QT_QPA_PLATFORM=offscreen \
  /usr/bin/pennwick --snapshot-main --snapshot-layout list --snapshot-note "Launch plan" \
  --snapshot-file "$work/list.png" >"$work/run.log" 2>&1 || { cat "$work/run.log"; exit 1; }
if [ "$(head -c 8 "$work/list.png" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ] ||
   [ "$(stat -c %s "$work/list.png")" -lt 20000 ]; then
  cat "$work/run.log"; echo "the installed program drew no screenshot"; exit 1
fi

version=$(dpkg-query -W -f='${Version}' pennwick)
grep -q "<release version=\"$version\"" /usr/share/metainfo/app.corvalo.pennwick.metainfo.xml ||
  { echo "the metadata's release is not the package's version $version"; exit 1; }
desktop-file-validate /usr/share/applications/app.corvalo.pennwick.desktop
appstreamcli validate --no-net /usr/share/metainfo/app.corvalo.pennwick.metainfo.xml >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; exit 1; }

purge >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; exit 1; }
added=()
if dpkg-query -W pennwick >/dev/null 2>&1; then echo "dpkg still knows pennwick"; exit 1; fi
# Looked up without a pipe: under set -o pipefail, a grep -q that has its match and ends
# before the writer has written everything turns the lookup into a failure.
declare -A kept=()
for path in "${existing[@]}"; do kept[$path]=1; done
left=0
for path in "${listed[@]}"; do
  [ "$path" = /. ] && continue
  [ -n "${kept[$path]-}" ] && continue
  if [ -e "$path" ] || [ -L "$path" ]; then echo "left after purging: $path"; left=1; fi
done
[ "$left" -eq 0 ]
echo "the package installs, runs, validates and purges cleanly"
