#!/usr/bin/env bash
# Prints the start-up ratio of `zylcli2 version` and `zylcli2 /call show` against a
# trivial statically linked C++ program (median of alternating runs), and that of
# `zylcli2 show ctrlcount` (start-up and discovery of the controllers).
# Usage: scripts/bench-startup.sh [runs]   (default 40)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-40}
bash "$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" --target zylcli2 >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
printf '#include <cstdio>\nint main() { std::puts("zylcli2"); return 0; }\n' >"$scratch/trivial.cpp"
g++ -O2 -static -o "$scratch/trivial" "$scratch/trivial.cpp"
cp "$root/build/release/zylcli2" "$scratch/zylcli2"
export ZYLCLI2_HOST="$root/platform/hosts/default.json"
export ZYLCLI2_STATE="$scratch/sample-host.state"
cd "$scratch"

# Alternating runs, each timed from spawn to reaping; the median of the pairwise
# ratios is what the start-up rule is about.
python3 - "$runs" <<'PY'
import os, statistics, sys, time

runs = int(sys.argv[1])
devnull = os.open(os.devnull, os.O_WRONLY)

def once(argv):
    actions = [(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)]
    t0 = time.perf_counter_ns()
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    os.waitpid(pid, 0)
    return time.perf_counter_ns() - t0

def ratio(label, argv):
    once(argv), once(["./trivial"])
    a, b = [], []
    for _ in range(runs):
        a.append(once(argv))
        b.append(once(["./trivial"]))
    r = statistics.median(x / y for x, y in zip(a, b))
    print(f"{label:<20} median {statistics.median(a) / 1e6:6.2f} ms   trivial {statistics.median(b) / 1e6:6.2f} ms   "
          f"ratio {r:4.2f}")

ratio("zylcli2 version", ["./zylcli2", "version"])
ratio("zylcli2 /call show", ["./zylcli2", "/call", "show"])
ratio("zylcli2 show ctrlcount", ["./zylcli2", "show", "ctrlcount"])
PY
