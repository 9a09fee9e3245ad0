# Sourced: a display (Xvfb when there is none) and a fresh-enough Wine prefix in build/, e.g.
#   source scripts/winenv.sh; ctest --preset win
source "$(dirname "${BASH_SOURCE[0]}")/lib/wine.sh"
wine_env
