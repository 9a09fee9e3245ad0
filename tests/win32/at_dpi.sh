#!/usr/bin/env bash
# Runs a Windows test program in a copy of the test prefix whose display is at this DPI;
# the program learns the DPI from SETUP_TEST_DPI.  Usage: at_dpi.sh DPI PROGRAM [ARGS...]
set -euo pipefail
dpi=$1
shift
source "$(dirname "$0")/../../scripts/lib/wine.sh"
wine_env
use_prefix_at_dpi "$dpi"
SETUP_TEST_DPI=$dpi wine "$@"
