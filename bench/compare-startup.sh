#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time, memory and idle CPU of Pexilo against a plain Qt Widgets window of the same size
# (bench/plainwindow.cpp), both built in Release and run on a real X server (Xvfb, the xcb path).
#
#   bench/compare-startup.sh [RUNS]      # RUNS per program, 20 unless given
#
# Each run is timed by bench_mapwatch from the fork to the X server's MapNotify of the first
# top-level window, so both programs are measured by the same outside observer with nothing
# loaded into them. The runs alternate between the programs, which one goes first alternating
# too, after one unmeasured warm-up run each. Memory is VmRSS and VmHWM half a second after the
# map; idle CPU is the program's own CPU time over 5 s once it has settled. Prints medians and
# the ratio pexilo/plain.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/setup.sh"

runs=${1:-20}
# Benchmark tools only: an X server, and libxcb's headers for the map watcher.
packages+=(xvfb libxcb1-dev)
install_missing

build="$root/build/bench"
say "building pexilo and the plain window in Release in $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null \
    || die "cmake configuration failed"
cmake --build "$build" --parallel --target pexilo bench_plainwindow bench_mapwatch \
    || die "build failed"

scratch=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# A display number the server picks for itself, reported back on a descriptor.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 50); do
    [[ -s "$scratch/display" ]] && break
    sleep 0.1
done
[[ -s "$scratch/display" ]] || die "Xvfb did not start: $(cat "$scratch/xvfb.log")"
export DISPLAY=":$(head -n 1 "$scratch/display")"
export QT_QPA_PLATFORM=xcb
# A runtime folder of its own for every run: no lock left by an earlier run can be found.
mkdir -m 700 "$scratch/runtime"
unset XDG_RUNTIME_DIR

measure() { # NAME PROGRAM [mapwatch options...] -> one line of mapwatch's figures
    local program=$2
    shift 2
    local runtime
    runtime=$(mktemp -d "$scratch/runtime/XXXX")
    chmod 700 "$runtime"
    XDG_RUNTIME_DIR="$runtime" "$build/bench/bench_mapwatch" "$@" -- "$program"
}

pexilo="$build/pexilo"
plain="$build/bench/bench_plainwindow"
say "warming up"
measure pexilo "$pexilo" >/dev/null
measure plain "$plain" >/dev/null

: >"$scratch/pexilo" && : >"$scratch/plain"
say "$runs runs each, interleaved"
for ((i = 0; i < runs; ++i)); do
    if ((i % 2 == 0)); then order=(pexilo plain); else order=(plain pexilo); fi
    for name in "${order[@]}"; do
        if [[ $name == pexilo ]]; then program=$pexilo; else program=$plain; fi
        measure "$name" "$program" >>"$scratch/$name"
    done
done
say "idle CPU over 5 s, once each"
measure pexilo "$pexilo" --idle 5 >"$scratch/pexilo-idle"
measure plain "$plain" --idle 5 >"$scratch/plain-idle"

python3 - "$scratch" "$runs" <<'PY'
import statistics, sys
scratch, runs = sys.argv[1], sys.argv[2]
def read(name):
    rows = []
    for line in open(f"{scratch}/{name}"):
        rows.append({k: float(v) for k, v in (f.split("=") for f in line.split())})
    return rows
def median(rows, key):
    return statistics.median(r[key] for r in rows)
pexilo, plain = read("pexilo"), read("plain")
print(f"\nmedians of {runs} runs each (xcb on Xvfb)")
print(f"{'':24}{'pexilo':>12}{'plain':>12}{'ratio':>8}")
for key, label, unit in (("startup_ms", "start to mapped window", "ms"),
                         ("rss_kb", "VmRSS after the map", "KiB"),
                         ("hwm_kb", "VmHWM after the map", "KiB")):
    a, b = median(pexilo, key), median(plain, key)
    print(f"{label:24}{a:>9.1f} {unit:<3}{b:>8.1f} {unit:<3}{a / b:>6.2f}x")
for key in ("startup_ms",):
    print(f"{'start, min .. max':24}{min(r[key] for r in pexilo):>6.1f} .. {max(r[key] for r in pexilo):.1f}"
          f"   {min(r[key] for r in plain):.1f} .. {max(r[key] for r in plain):.1f} ms")
idle_p, idle_q = read("pexilo-idle")[0], read("plain-idle")[0]
print(f"{'CPU over 5 s idle':24}{idle_p['idle_cpu_ms']:>9.0f} ms {idle_q['idle_cpu_ms']:>8.0f} ms")
PY
