#!/usr/bin/env bash
# Sets up, builds the release program and runs it against the bundled sample host.
# Usage: scripts/run.sh [zylcli2 arguments...]   (default: /call show)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" --target zylcli2 >/dev/null
export ZYLCLI2_HOST="${ZYLCLI2_HOST:-$root/platform/hosts/default.json}"
export ZYLCLI2_STATE="${ZYLCLI2_STATE:-$root/build/release/sample-host.state}"
if [ $# -eq 0 ]; then set -- /call show; fi
cd "$root/build/release"
exec ./zylcli2 "$@"
