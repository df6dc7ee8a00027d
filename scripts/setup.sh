#!/usr/bin/env bash
# Installs what the build needs and is missing; does nothing when all is there.
set -euo pipefail
need=()
command -v cmake  >/dev/null 2>&1 || need+=(cmake)
command -v ninja  >/dev/null 2>&1 || need+=(ninja-build)
command -v g++    >/dev/null 2>&1 || need+=(g++)
command -v bison  >/dev/null 2>&1 || need+=(bison)
command -v flex   >/dev/null 2>&1 || need+=(flex)
# The test script checks the format of the sources with it.
command -v clang-format >/dev/null 2>&1 || need+=(clang-format)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
# The simulated host reads its descriptions with it; the end-to-end tests parse the
# program's JSON with it.
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
# The release link places the functions a run executes together (src/CMakeLists.txt).
command -v ld.lld >/dev/null 2>&1 || need+=(lld)
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}" >/dev/null
fi
