#!/usr/bin/env bash
# Installs whichever of the build's Debian packages are missing. Quiet when all are there.
set -euo pipefail

packages=(g++ cmake ninja-build nlohmann-json3-dev libboost-filesystem-dev libboost-locale-dev
          libboost-system-dev libgtest-dev)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
