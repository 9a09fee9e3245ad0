#!/usr/bin/env bash
# Installs what is missing, builds, and runs setup.exe on the sample media under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
source scripts/winenv.sh
cd build/media
wine ../win/platform/win32/setup.exe
