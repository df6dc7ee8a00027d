#!/usr/bin/env bash
# Sets up, checks the format of the tracked C++ sources, builds every test with
# AddressSanitizer and UndefinedBehaviorSanitizer (a warning stops the build), runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
# The tree's .clang-format; a file that is off is named with the lines to change.
git -C "$root" ls-files -z '*.cpp' '*.h' '*.c' | (cd "$root" && xargs -0 clang-format --dry-run --Werror)
cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DZYL_SANITIZE=ON -DZYL_TESTS=ON -DZYL_WERROR=ON >/dev/null
cmake --build "$root/build/test"
cd "$root/build/test"
ctest --output-on-failure -j "$(nproc)" --timeout 300
