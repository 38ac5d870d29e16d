#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

gelmor_install_missing "${GELMOR_RUN_PACKAGES[@]}" "${GELMOR_TEST_PACKAGES[@]}"
gelmor_build -DGELMOR_BUILD_TESTS=ON -DGELMOR_BUILD_BENCH=ON
(cd "${GELMOR_ROOT}/build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)")

# A minute of fuzzing the window-table reader, where clang is installed.
if command -v clang++ >/dev/null; then
    "${GELMOR_ROOT}/tools/fuzz/fuzz_window_table.sh" 60
else
    echo "clang++ not found: skipping the fuzzing run"
fi

# The program and the same tests again under AddressSanitizer, LeakSanitizer
# and UndefinedBehaviorSanitizer.
gelmor_build_in "${GELMOR_ROOT}/build-asan" -C "${GELMOR_ROOT}/tests/reliability/asan_ubsan.cmake"
(cd "${GELMOR_ROOT}/build-asan" &&
    QT_QPA_PLATFORM=offscreen \
    LSAN_OPTIONS="suppressions=${GELMOR_ROOT}/tests/reliability/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$(nproc)")
