#!/usr/bin/env bash
# Formats every C++ source of the tree by the root's .clang-format.
# scripts/format.sh --check reports what is not formatted and changes nothing (exit 1 then).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
[ "${1:-}" = "--check" ] && mode=(--dry-run -Werror)
git ls-files -z '*.cpp' '*.h' | xargs -0 -n 50 -P "$(nproc)" clang-format "${mode[@]}"
