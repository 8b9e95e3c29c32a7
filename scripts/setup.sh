#!/usr/bin/env bash
# Installs every Debian package the build and the tests need, then configures and builds.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    juce-modules-source
    libgtest-dev libgmock-dev libbenchmark-dev
    libasound2-dev libjack-jackd2-dev libcurl4-openssl-dev libssl-dev
    libexpat1-dev nlohmann-json3-dev
    libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
    libgl1-mesa-dev
    fonts-dejavu-core
    xvfb xauth xdotool
    clang libclang-rt-14-dev clang-format git
)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update
    $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BRASMOTE_BUILD_DIR:-$ROOT/build}"
# BRASMOTE_CMAKE_ARGS: further settings of the build, as the tests command gives them.
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${BRASMOTE_CMAKE_ARGS:-}
cmake --build "$BUILD" --parallel "$(nproc)" ${BRASMOTE_BUILD_TARGETS:-}
