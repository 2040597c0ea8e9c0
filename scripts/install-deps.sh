#!/usr/bin/env bash
# Installs the Debian packages the suite builds and tests with (only what is missing);
# dpkg-dev, adduser and lintian build, install and check the suite's own
# packages in their test;
# qt6-base-dev builds the window plugin (its tests use Qt's offscreen platform).
set -euo pipefail
packages=(build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev
          libcurl4-openssl-dev python3 python3-aiosmtpd python3-cryptography binutils
          dpkg-dev adduser lintian clang-14 libclang-rt-14-dev qt6-base-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

# A Polish locale (decimal comma) for the regional-settings tests.
if ! locale -a 2>/dev/null | grep -i '^pl_PL\.utf-\?8$' >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  if ! dpkg-query -W -f='${Status}' locales 2>/dev/null | grep -q "install ok installed"; then
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq locales
  fi
  { $sudo sed -i 's/^# *pl_PL.UTF-8/pl_PL.UTF-8/' /etc/locale.gen && $sudo locale-gen; } ||
    echo "pl_PL.UTF-8 could not be generated; the tests that need it are skipped"
fi
