#!/usr/bin/env bash
# Start-up and whole-run ratios of a few commands against a trivial statically linked
# C++ program, on the default sample host (median of the pairwise ratios of alternating
# runs).
#
# Start-up is the time from spawning the program to the moment `main` hands the joined
# command to `CmdToolManager::process`; the trivial program's start is the time from
# spawning it to its `main`. Both moments are taken by a user-space probe on the entry of
# those functions (tracefs uprobes, clock CLOCK_MONOTONIC), so this needs root and a
# kernel with uprobes; without them only the whole runs are timed. The whole run is
# spawn to reap of both programs; it includes the command's own work (for `/call show`
# some hundred firmware requests to the simulated host and their trace lines).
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

python3 - "$runs" <<'PY'
import os, re, statistics, subprocess, sys, time

runs = int(sys.argv[1])
devnull = os.open(os.devnull, os.O_WRONLY)
commands = [["version"], ["/call", "show"], ["show", "ctrlcount"], ["/c0", "show", "all"],
            ["/call/eall/sall", "show"], ["/c0/eall", "show"]]


def spawn(argv):
    """Runs argv with its output thrown away; returns (spawn time, spawn-to-reap, pid)."""
    actions = [(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)]
    t0 = time.perf_counter_ns()  # CLOCK_MONOTONIC, the probes' clock
    pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    os.waitpid(pid, 0)
    return t0, time.perf_counter_ns() - t0, pid


def file_offset(path, symbol_prefix):
    """File offset of the first function whose demangled name starts with symbol_prefix."""
    names = subprocess.run(["nm", "-C", "--defined-only", path], capture_output=True,
                           text=True, check=True).stdout
    address = next(int(line.split()[0], 16) for line in names.splitlines()
                   if len(line.split(maxsplit=2)) == 3 and line.split()[1] in "Tt"
                   and line.split(maxsplit=2)[2].startswith(symbol_prefix))
    headers = subprocess.run(["readelf", "-lW", path], capture_output=True, text=True,
                             check=True).stdout
    for line in headers.splitlines():
        field = line.split()
        if field and field[0] == "LOAD":
            offset, vaddr, size = int(field[1], 16), int(field[2], 16), int(field[4], 16)
            if vaddr <= address < vaddr + size:
                return address - vaddr + offset
    raise LookupError(symbol_prefix)


class Probes:
    """Entry probes on our hand-off and on the trivial program's main."""
    group = f"zylbench{os.getpid()}"

    def __init__(self):
        self.tracing = "/sys/kernel/tracing"
        if not os.path.exists(f"{self.tracing}/uprobe_events"):
            subprocess.run(["mount", "-t", "tracefs", "nodev", self.tracing],
                           capture_output=True)
        self.clock = re.search(r"\[(\w+)\]", self.read("trace_clock")).group(1)
        self.added = []
        self.add("handoff", "zylcli2", "CmdToolManager::process(")
        self.add("main", "trivial", "main")
        self.write("trace_clock", "mono")
        self.write(f"events/{self.group}/enable", "1")
        self.write("tracing_on", "1")

    def read(self, name):
        with open(f"{self.tracing}/{name}") as f:
            return f.read()

    def write(self, name, text, append=False):
        fd = os.open(f"{self.tracing}/{name}",
                     os.O_WRONLY | (os.O_APPEND if append else os.O_TRUNC))
        try:
            os.write(fd, text.encode())
        finally:
            os.close(fd)

    def add(self, event, program, symbol):
        path = os.path.abspath(program)
        self.write("uprobe_events",
                   f"p:{self.group}/{event} {path}:{file_offset(path, symbol):#x}\n", True)
        self.added.append(event)

    def hit(self, pid):
        """Time of the first probe hit by pid since the last clear, in ns, or None."""
        pattern = re.compile(rf"-{pid}\s+\[\d+\].*?\s(\d+)\.(\d+):\s")
        for line in self.read("trace").splitlines():
            m = pattern.search(line)
            if m:
                return int(m.group(1)) * 10**9 + int(m.group(2).ljust(9, "0"))
        return None

    def timed(self, argv):
        self.write("trace", "")
        t0, whole, pid = spawn(argv)
        at = self.hit(pid)
        return whole, (at - t0 if at is not None else None)

    def close(self):
        try:
            self.write(f"events/{self.group}/enable", "0")
        except OSError:
            pass
        for event in self.added:
            self.write("uprobe_events", f"-:{self.group}/{event}\n", True)
        self.write("trace_clock", self.clock)


probes = None
try:
    probes = Probes()
except (OSError, LookupError, AttributeError, subprocess.CalledProcessError) as e:
    print(f"start-up not measured (needs root and tracefs uprobes): {e}")
    if probes is not None:
        probes.close()
    probes = None


def timed(argv):
    if probes is None:
        return spawn(argv)[1], None
    return probes.timed(argv)


def median_ratio(a, b):
    pairs = [(x, y) for x, y in zip(a, b) if x is not None and y]
    return statistics.median(x / y for x, y in pairs) if pairs else None


print(f"{'command':<24}{'start-up':>10}{'trivial':>9}{'ratio':>7}   "
      f"{'whole run':>10}{'trivial':>9}{'ratio':>7}")
try:
    for command in commands:
        argv = ["./zylcli2"] + command
        timed(argv), timed(["./trivial"])
        ours, theirs = [], []
        for _ in range(runs):
            ours.append(timed(argv))
            theirs.append(timed(["./trivial"]))
        whole = median_ratio([o[0] for o in ours], [t[0] for t in theirs])
        start = median_ratio([o[1] for o in ours], [t[1] for t in theirs])
        ms = lambda xs: statistics.median(xs) / 1e6
        line = f"{' '.join(command):<24}"
        if start is None:
            line += f"{'-':>10}{'-':>9}{'-':>7}   "
        else:
            line += (f"{ms([o[1] for o in ours if o[1] is not None]):8.2f}ms"
                     f"{ms([t[1] for t in theirs if t[1] is not None]):7.2f}ms{start:7.2f}   ")
        line += (f"{ms([o[0] for o in ours]):8.2f}ms{ms([t[0] for t in theirs]):7.2f}ms"
                 f"{whole:7.2f}")
        print(line, flush=True)
finally:
    if probes is not None:
        probes.close()
PY
