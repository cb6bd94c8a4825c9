#!/usr/bin/python3
"""Memory: peak RSS of the client after signing in to the stand-in's demo account and letting
the four fetching tabs load, against the peak RSS of the floor shown on screen.
Target: client <= 1.5 x floor. The sign-in is typed with xdotool, as a person would.

Each program keeps its own shader caches (Qt's and Mesa's), so neither warms the other's, and
each is measured twice: on its first launch, when every shader is compiled, and on its next
launch, which finds them cached, as every launch after the first does. The target applies to
the second pair; both are printed.

    bench/memory.py
"""

import os
import tempfile
import subprocess
import sys
import time

import benchlib
from standin import StandIn

TAB_FETCHES = ('/dashboard', '/batches', '/services', '/remote-devices')


def xdotool(*args):
    return subprocess.run(['xdotool', *args], capture_output=True, text=True, timeout=30)


def wait_window(name):
    found = xdotool('search', '--sync', '--onlyvisible', '--name', name)
    if found.returncode != 0 or not found.stdout.split():
        sys.exit(f'no window named {name}')
    return found.stdout.split()[0]


def settle(pid, quiet_seconds=2.0, limit=20.0):
    """Waits until the peak RSS has not grown for quiet_seconds."""
    peak = benchlib.peak_rss_kib(pid)
    last_change = time.monotonic()
    start = last_change
    while time.monotonic() - last_change < quiet_seconds and time.monotonic() - start < limit:
        time.sleep(0.1)
        now = benchlib.peak_rss_kib(pid)
        if now != peak:
            peak, last_change = now, time.monotonic()
    return peak


def client_peak(standin, cache):
    """Peak RSS of one client signed in with its tabs loaded. Now and then the keys typed into a
    window that has only just appeared are lost; such a launch is stopped and made again."""
    for _ in range(3):
        peak = client_launch(standin, cache)
        if peak is not None:
            return peak
    sys.exit('the tabs did not load; requests seen:\n' + '\n'.join(standin.seen()))


def client_launch(standin, cache):
    # A fresh settings folder: no remembered login fields from the previous launch.
    settings = tempfile.TemporaryDirectory(prefix='halcyte-settings.')
    env = dict(os.environ, XDG_CACHE_HOME=cache, XDG_CONFIG_HOME=settings.name,
               XDG_DATA_HOME=settings.name, **standin.client_env())
    client = subprocess.Popen([benchlib.program('bin', 'halcyte')], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    logins_before = sum('POST /api/mobile/v1/login' in line for line in standin.seen())
    try:
        window = wait_window('HALCYTE')
        time.sleep(1.5)  # the form's entrance
        xdotool('windowfocus', '--sync', window)
        # Tab order of the form: user name, password, eye, remember, sign-in button.
        xdotool('key', '--delay', '60', 'Tab')
        xdotool('type', '--delay', '40', standin.user)
        xdotool('key', '--delay', '60', 'Tab')
        xdotool('type', '--delay', '40', standin.password)
        xdotool('key', '--delay', '60', 'Tab', 'Tab', 'Tab', 'Return')
        signed_in_by = time.monotonic() + 10
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            seen = standin.seen()
            logins = sum('POST /api/mobile/v1/login' in line for line in seen)
            if logins == logins_before and time.monotonic() > signed_in_by:
                return None
            if all(any(f'GET /api/mobile/v1{path} 200' in line for line in seen)
                   for path in TAB_FETCHES):
                return settle(client.pid)
            time.sleep(0.1)
        sys.exit('the tabs did not load; requests seen:\n' + '\n'.join(standin.seen()))
    finally:
        benchlib.stop(client)
        settings.cleanup()


def floor_peak(cache):
    floor = subprocess.Popen([benchlib.program('bench', 'halcyte-startup-floor')],
                             env=dict(os.environ, XDG_CACHE_HOME=cache),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        wait_window('floor')
        return settle(floor.pid)
    finally:
        benchlib.stop(floor)


def main():
    benchlib.ensure_environment()
    client_cache = tempfile.TemporaryDirectory(prefix='halcyte-client-cache.')
    floor_cache = tempfile.TemporaryDirectory(prefix='halcyte-floor-cache.')
    ratios = []
    for launch in ('first launch', 'next launch'):
        standin = StandIn()
        try:
            client = client_peak(standin, client_cache.name) / 1024
        finally:
            standin.close()
        floor = floor_peak(floor_cache.name) / 1024
        ratios.append(client / floor)
        print(f'memory, {launch}: client {client:.0f} MiB after sign-in and four tabs, '
              f'floor {floor:.0f} MiB, ratio {client / floor:.2f}')
    ratio = ratios[-1]
    print(f'memory: ratio {ratio:.2f} with shaders cached (target <= 1.5), '
          f'{ratios[0]:.2f} on the first launch')
    benchlib.result('peak RSS client/floor', f'{ratio:.2f} x', '<= 1.5 x', ratio <= 1.5)


if __name__ == '__main__':
    main()
