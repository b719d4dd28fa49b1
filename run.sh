#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Orvel and starts it: ./run.sh [switches] [drawing]
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
install_missing_packages
configure_and_build -DORVEL_BUILD_TESTS=OFF -DORVEL_BUILD_BENCH=OFF
exec "$BUILD_DIR/bin/orvel" "$@"
