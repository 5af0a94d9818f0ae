#!/usr/bin/env bash
# Installs the Debian 12 packages of the named lists when they are missing:
#   setup-debian.sh play        building and playing (debian-packages-play.txt)
#   setup-debian.sh play test   and the tests and checks (debian-packages-test.txt)
# Uses sudo when not run as root.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
(($#)) || set -- play test
packages=()
for list in "$@"; do
  while read -r name _; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    packages+=("$name")
  done < "$here/debian-packages-$list.txt"
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
