#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program (build/gelmor).
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

gelmor_install_missing "${GELMOR_RUN_PACKAGES[@]}"
gelmor_build -DGELMOR_BUILD_TESTS=OFF -DGELMOR_BUILD_BENCH=OFF
exec "${GELMOR_ROOT}/build/gelmor"
