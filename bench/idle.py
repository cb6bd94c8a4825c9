#!/usr/bin/python3
"""Idle cost: processor time the client takes while nobody touches it, on the sign-in screen (its
background circles drift) and on the dashboard after signing in to the stand-in's demo account,
with the frames drawn meanwhile (counted from the scene graph's render timing). Software
rendering makes every frame dear here. Targets: sign-in screen <= 5 % of one CPU, dashboard
<= 1 %; a dashboard left alone shows no change and should draw no frame.

    bench/idle.py
"""

import os
import subprocess
import threading
import time

import benchlib
import memory
from standin import StandIn

SECONDS = 10
SIGN_IN_TARGET = 5.0
DASHBOARD_TARGET = 1.0


class FrameCounter:
    """Counts the frames the client reports drawing (QSG_RENDER_TIMING lines in its log)."""

    def __init__(self, stream):
        self.count = 0
        self._thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self._thread.start()

    def _read(self, stream):
        for line in stream:
            if 'frame rendered' in line.lower():
                self.count += 1


def processor_seconds(pid):
    fields = open(f'/proc/{pid}/stat').read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


def share_of_one_cpu(pid, frames):
    """The share of one processor over SECONDS, and the frames drawn per second meanwhile."""
    before, start, drawn = processor_seconds(pid), time.monotonic(), frames.count
    time.sleep(SECONDS)
    elapsed = time.monotonic() - start
    return 100 * (processor_seconds(pid) - before) / elapsed, (frames.count - drawn) / elapsed


def main():
    benchlib.ensure_environment()
    standin = StandIn()
    client = subprocess.Popen([benchlib.program('bin', 'halcyte')],
                              env=dict(os.environ, QSG_RENDER_TIMING='1', **standin.client_env()),
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                              errors='replace')
    frames = FrameCounter(client.stdout)  # the client logs to its standard output
    try:
        window = memory.wait_window('HALCYTE')
        time.sleep(3)  # past the form's entrance
        sign_in, sign_in_fps = share_of_one_cpu(client.pid, frames)
        memory.xdotool('windowfocus', '--sync', window)
        memory.xdotool('key', '--delay', '60', 'Tab')
        memory.xdotool('type', '--delay', '40', standin.user)
        memory.xdotool('key', '--delay', '60', 'Tab')
        memory.xdotool('type', '--delay', '40', standin.password)
        memory.xdotool('key', '--delay', '60', 'Tab', 'Tab', 'Tab', 'Return')
        time.sleep(8)  # the tabs load and the entrances end
        dashboard, dashboard_fps = share_of_one_cpu(client.pid, frames)
    finally:
        benchlib.stop(client)
        standin.close()
    print(f'idle, over {SECONDS} s each:')
    print(f'  sign-in screen {sign_in:.1f} % of one processor (target <= {SIGN_IN_TARGET:.0f} %), '
          f'{sign_in_fps:.1f} frames/s')
    print(f'  dashboard      {dashboard:.1f} % of one processor (target <= {DASHBOARD_TARGET:.0f} %), '
          f'{dashboard_fps:.1f} frames/s')
    benchlib.result('idle: sign-in screen', f'{sign_in:.1f} % of one CPU',
                    f'<= {SIGN_IN_TARGET:.0f} %', sign_in <= SIGN_IN_TARGET)
    benchlib.result('idle: dashboard', f'{dashboard:.1f} % of one CPU',
                    f'<= {DASHBOARD_TARGET:.0f} %', dashboard <= DASHBOARD_TARGET)


if __name__ == '__main__':
    main()
