#!/usr/bin/env bash
# Installs the Debian packages the suite needs, and only those that are missing.
# With --test also the packages the test run needs (Xvfb, a decimal-comma locale);
# with --display Xvfb for the main job's batch compile without a display;
# with --fuzz the clang tool chain of scripts/fuzz.sh (libFuzzer's runtime, and
# clang's OpenMP library).
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache lld pkg-config
  qt6-base-dev libqt6opengl6-dev qt6-image-formats-plugins
  libgl-dev libglu1-mesa-dev libglew-dev libgl1-mesa-dri
  libpugixml-dev zlib1g-dev libosd-dev libnvtt-dev libassimp-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
want_test=0
for arg in "$@"; do
  case "$arg" in
    --test) want_test=1; packages+=(xvfb xauth locales) ;;
    --display) packages+=(xvfb xauth) ;;
    --fuzz) packages+=(clang libclang-rt-14-dev libomp-14-dev) ;;
    *) echo "unknown option: $arg" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" != "0" ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Tests check that numbers in files keep '.' under a decimal-comma locale.
if [ $want_test = 1 ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating the de_DE.UTF-8 locale for the tests"
  $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
