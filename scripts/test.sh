#!/usr/bin/env bash
# Sets up, checks the format of the tracked C++ sources, builds every test with
# AddressSanitizer and UndefinedBehaviorSanitizer (a warning stops the build), runs them,
# and builds the release program with its warnings as errors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
# The tree's .clang-format; a file that is off is named with the lines to change.
git -C "$root" ls-files -z '*.cpp' '*.h' '*.c' | (cd "$root" && xargs -0 clang-format --dry-run --Werror)
cmake -S "$root" -B "$root/build/test" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DZYL_SANITIZE=ON -DZYL_TESTS=ON -DZYL_WERROR=ON >/dev/null
cmake --build "$root/build/test"
# The release program too, a warning an error: GCC's flow checks inside inlined copies
# run only at -O3, which the test build cannot see. It shares nothing with the test
# build, so it is built beside the test run, at a lower priority, to fill the cores the
# run's last shards leave idle.
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZYL_WERROR=ON >/dev/null
release_log="$root/build/release/warnings-as-errors.log"
nice -n 10 cmake --build "$root/build/release" --target zylcli2 >"$release_log" 2>&1 &
release=$!
tests=0
# The bound catches a hang; the shards are sized so that a loaded machine stays far
# inside it (tests/CMakeLists.txt).
# A shard's bound is four times the longest shard of a run alone (about 220 s, one
# collection case of about 110 s in it), so a machine twice as busy as it has processors
# still passes, and a hang still ends within 15 minutes.
(cd "$root/build/test" && ctest --output-on-failure -j "$(nproc)" --timeout 900) || tests=$?
built=0
wait "$release" || built=$?
if [ "$built" -ne 0 ]; then
  grep -E "error|warning" "$release_log" | head -40 || true
  echo "test.sh: the release build fails (log $release_log)"
fi
[ "$tests" -eq 0 ] && [ "$built" -eq 0 ]
