#!/usr/bin/env bash
# Sets up, builds every test with AddressSanitizer and UndefinedBehaviorSanitizer, runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DZYL_SANITIZE=ON -DZYL_TESTS=ON >/dev/null
cmake --build "$root/build/test"
cd "$root/build/test"
ctest --output-on-failure -j "$(nproc)" --timeout 300
