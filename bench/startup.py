#!/usr/bin/python3
"""Start-up: time from starting the process to the first frame shown with the login button,
for the client and for the floor (a Material window with one button and the same fonts),
alternating, median of each. Target: client <= 1.3 x floor.

    bench/startup.py [--runs N]
"""

import argparse
import os
import subprocess
import sys
import time

import benchlib

PROBE_PREFIX = "startup-probe first-frame-ns "


def one_start(path, env):
    start = time.monotonic_ns()
    process = subprocess.Popen([path], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
    shown = cpu = None
    deadline = time.monotonic() + 60
    for line in process.stdout:
        if line.startswith(PROBE_PREFIX):
            fields = line[len(PROBE_PREFIX):].split()
            shown, cpu = int(fields[0]), int(fields[2])
            break
        if time.monotonic() > deadline:
            break
    benchlib.stop(process)
    if shown is None:
        sys.exit(f'{path} never reported its first frame')
    return (shown - start) / 1e6, cpu / 1e6


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--runs', type=int, default=7)
    args = parser.parse_args()
    benchlib.ensure_environment()

    env = dict(os.environ, HALCYTE_STARTUP_PROBE='1')
    apps = {'client': benchlib.program('bin', 'halcyte'),
            'floor': benchlib.program('bench', 'halcyte-startup-floor')}
    # One start each first fills the font and shader caches; those runs do not count.
    for path in apps.values():
        one_start(path, env)
    times = {name: [] for name in apps}
    cpu = {name: [] for name in apps}
    for run in range(args.runs):
        order = list(apps) if run % 2 == 0 else list(reversed(apps))
        for name in order:
            wall, used = one_start(apps[name], env)
            times[name].append(wall)
            cpu[name].append(used)

    client = benchlib.median(times['client'])
    floor = benchlib.median(times['floor'])
    ratio = client / floor
    for name in apps:
        print(f'{name:7s} ' + ' '.join(f'{t:6.0f}' for t in times[name]) +
              f'   median {benchlib.median(times[name]):.0f} ms'
              f' (CPU time of all threads: median {benchlib.median(cpu[name]):.0f} ms)')
    print(f'start-up: client {client:.0f} ms, floor {floor:.0f} ms, ratio {ratio:.2f} '
          f'(target <= 1.3)')
    benchlib.result('start-up client/floor', f'{ratio:.2f} x', '<= 1.3 x', ratio <= 1.3)


if __name__ == '__main__':
    main()
