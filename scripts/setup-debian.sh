#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its asset tools and its tests need,
# when they are missing. Uses sudo when not run as root.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
packages=()
while read -r name _; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  packages+=("$name")
done < "$here/debian-packages.txt"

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
