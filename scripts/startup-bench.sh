#!/bin/sh
# Startup to first paint: the program on an empty notes folder beside a Qt Widgets hello
# world built in the same tree, each timed from its start until its window first painted
# its content (PENNWICK_EXIT_AT_FIRST_PAINT: for the program, the notebook over the folder,
# not the empty space it opens behind), in turns. The time is taken when the picture is
# made, told through a pipe, so that the process's tearing down, which nobody waits for,
# does not count; the time until it is reaped and its CPU time are given beside.
# Quote the medians and the ratio of the first paint.
#
# Both are timed twice: on Qt's offscreen platform, and on an X display where users run it
# (Xvfb, the xcb platform, no window manager or compositor), each pair in turns on the same
# display in the same run. QT_QPA_PLATFORM set to one of them times only that one.
#
#   scripts/startup-bench.sh [BUILD_DIR] [RUNS]     (default build/ci, 21 runs)
set -eu
build=${1:-build/ci}
runs=${2:-21}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/notes" "$scratch/config" "$scratch/data" "$scratch/runtime"
chmod 700 "$scratch/runtime"
# Settings, caches and the reopened folder of the user stay out of it.
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/data"
export XDG_RUNTIME_DIR="$scratch/runtime"
platforms=${QT_QPA_PLATFORM:-offscreen xcb}
uptime
bench() {
python3 - "$runs" "$build/app/shell/pennwick" "$scratch/notes" "$build/bench/pennwick_hello_world" <<'PY'
import os, statistics, subprocess, sys, threading, time

runs = int(sys.argv[1])
commands = {"pennwick": [sys.argv[2], sys.argv[3]], "hello world": [sys.argv[4]]}


def timed(command):
    # The child says through a pipe when its window painted, then ends; its end is waited
    # for in one blocking wait4, which also gives its own CPU time: subprocess's wait with a
    # timeout polls at up to 50 ms intervals, which would round every time up to the next of
    # 63, 113, 163 ms.
    told, tells = os.pipe()
    environment = dict(os.environ, PENNWICK_EXIT_AT_FIRST_PAINT=str(tells))
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                             pass_fds=(tells,), env=environment)
    os.close(tells)
    watchdog = threading.Timer(300, child.kill)
    watchdog.start()
    painted = os.read(told, 1)
    shown = time.perf_counter() - start
    os.close(told)
    _, status, usage = os.wait4(child.pid, 0)
    reaped = time.perf_counter() - start
    watchdog.cancel()
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0 or not painted:
        raise subprocess.CalledProcessError(child.returncode, command)
    return shown * 1000, reaped * 1000, (usage.ru_utime + usage.ru_stime) * 1000


for command in commands.values():
    for _ in range(2):
        timed(command)
figures = {name: [] for name in commands}
for _ in range(runs):
    for name, command in commands.items():
        figures[name].append(timed(command))
medians = {}
for name, figures_of in figures.items():
    shown = [s for s, _, _ in figures_of]
    reaped = [r for _, r, _ in figures_of]
    cpus = [c for _, _, c in figures_of]
    medians[name] = (statistics.median(shown), statistics.median(reaped), statistics.median(cpus))
    print(f"{name:12} first paint ms min {min(shown):7.1f} median {medians[name][0]:7.1f} max {max(shown):7.1f}"
          f"   reaped ms median {medians[name][1]:7.1f}   cpu ms median {medians[name][2]:7.1f}")
program, hello = medians["pennwick"], medians["hello world"]
print(f"ratio of medians: first paint {program[0] / hello[0]:.2f}x, reaped {program[1] / hello[1]:.2f}x,"
      f" cpu {program[2] / hello[2]:.2f}x")
PY
}
for platform in $platforms; do
    echo "== $platform"
    if [ "$platform" = xcb ]; then
        command -v Xvfb >/dev/null || { echo "no Xvfb (apt-get install xvfb): the X run is left out"; continue; }
        # A display of its own, whose number the server picks and tells. It keeps running
        # between the programs, as a desktop's display does while applications come and go:
        # left to itself, Xvfb starts itself over whenever its last client leaves, compiling
        # its keymap in a process of its own and clearing its screen again (some 200 ms of
        # its CPU), while the next program is starting and waits on it.
        exec 3>"$scratch/display"
        Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
        xvfb=$!
        exec 3>&-
        for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
        DISPLAY=":$(cat "$scratch/display")" QT_QPA_PLATFORM=xcb bench || status=$?
        kill "$xvfb"
        wait "$xvfb" 2>/dev/null || true
        [ -z "${status:-}" ] || exit "$status"
    else
        QT_QPA_PLATFORM=$platform bench
    fi
done
