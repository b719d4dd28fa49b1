#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Orvel with its tests and runs every test through CTest.
# Arguments go to CTest: `./test.sh -L unit` runs only the quick unit tests (labels: unit,
# end-to-end, screen), `./test.sh -R Dxf` the tests whose names match.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
install_missing_packages
configure_and_build -DORVEL_BUILD_TESTS=ON -DORVEL_BUILD_BENCH=OFF
export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure --parallel "$(nproc)" --timeout 600 "$@"
