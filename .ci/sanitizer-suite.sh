#!/usr/bin/env bash
# The whole CTest suite built with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (leak detection on) in build-sanitize/, beside the fuzz targets: ./test.sh with ORVEL_SANITIZE=1.
# Any finding fails the run; only third-party leaks listed in lsan.supp are tolerated.
set -euo pipefail
ORVEL_SANITIZE=1 exec "$(dirname "$0")/../test.sh" "$@"
