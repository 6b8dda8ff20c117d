#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs everything kivet needs to build, test and run on Debian or Ubuntu.
set -euo pipefail
packages=(cmake ninja-build g++ clang clang-tidy clang-format libclang-rt-dev googletest libbenchmark-dev qt6-base-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev libngspice0-dev
          qt6-translations-l10n
          qt6-tools-dev qt6-l10n-tools poppler-utils
          xvfb xauth xdotool fonts-liberation2 fonts-dejavu-core locales)
# qt6-tools-dev: CMake's Qt6LinguistTools (qt_add_translations); qt6-l10n-tools: lupdate and
# lrelease, for translations/kivet_en.ts.
# xdotool: scripts/check-documented-commands.sh finds the window that scripts/run.sh started.
# ngspice: the program, only as the yardstick the simulation benchmark compares the engine with.
packages+=(ngspice)
# scripts/check-install.sh: the validators of the installed files and of the .deb.
packages+=(desktop-file-utils appstream shared-mime-info libxml2-utils file lintian dpkg-dev)
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [ "$status" = "install ok installed" ] || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
    # A second run beside this one may be installing too: wait for apt's lock rather than fail.
    $sudo apt-get -o DPkg::Lock::Timeout=600 update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y \
        --no-install-recommends "${missing[@]}"
fi
# The locale tests switch the process to a comma-decimal locale.
locales=$(locale -a 2>/dev/null || true)
if ! grep -qi '^ru_RU\.utf-\?8$' <<<"$locales"; then
    $sudo sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen
fi
