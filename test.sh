#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

gelmor_install_missing "${GELMOR_RUN_PACKAGES[@]}" "${GELMOR_TEST_PACKAGES[@]}"
gelmor_build -DGELMOR_BUILD_TESTS=ON -DGELMOR_BUILD_BENCH=ON
cd "${GELMOR_ROOT}/build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
