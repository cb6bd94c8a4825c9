#!/usr/bin/python3
"""Idle cost: processor time the client takes while nobody touches it, on the sign-in screen (its
background circles drift) and on the dashboard after signing in to the stand-in's demo account.
Figures to watch rather than targets; software rendering makes every frame dear here.

    bench/idle.py
"""

import os
import subprocess
import time

import benchlib
import memory
from standin import StandIn

SECONDS = 10


def processor_seconds(pid):
    fields = open(f'/proc/{pid}/stat').read().rsplit(')', 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf('SC_CLK_TCK')


def share_of_one_cpu(pid):
    before, start = processor_seconds(pid), time.monotonic()
    time.sleep(SECONDS)
    return 100 * (processor_seconds(pid) - before) / (time.monotonic() - start)


def main():
    benchlib.ensure_environment()
    standin = StandIn()
    client = subprocess.Popen([benchlib.program('bin', 'halcyte')],
                              env=dict(os.environ, **standin.client_env()),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = memory.wait_window('HALCYTE')
        time.sleep(3)  # past the form's entrance
        sign_in = share_of_one_cpu(client.pid)
        memory.xdotool('windowfocus', '--sync', window)
        memory.xdotool('key', '--delay', '60', 'Tab')
        memory.xdotool('type', '--delay', '40', standin.user)
        memory.xdotool('key', '--delay', '60', 'Tab')
        memory.xdotool('type', '--delay', '40', standin.password)
        memory.xdotool('key', '--delay', '60', 'Tab', 'Tab', 'Tab', 'Return')
        time.sleep(8)  # the tabs load and the entrances end
        dashboard = share_of_one_cpu(client.pid)
    finally:
        benchlib.stop(client)
        standin.close()
    print(f'idle: sign-in screen {sign_in:.0f} % of one processor, dashboard {dashboard:.1f} % '
          f'(over {SECONDS} s each)')
    benchlib.result('idle: sign-in screen', f'{sign_in:.0f} % of one CPU', 'report', True)
    benchlib.result('idle: dashboard', f'{dashboard:.1f} % of one CPU', 'report', True)


if __name__ == '__main__':
    main()
