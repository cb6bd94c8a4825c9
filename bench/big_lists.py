#!/usr/bin/python3
"""Big lists: a dashboard of 1,200 routers and a batch of 5,000 cards in 100 pages, in the real
views on a virtual display (halcyte-big-lists prints the figures).

    bench/big_lists.py
"""

import subprocess
import sys

import benchlib


def main():
    benchlib.ensure_environment()
    done = subprocess.run([benchlib.program('bench', 'halcyte-big-lists')], text=True,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=600)
    for line in done.stdout.splitlines():
        if line.startswith('RESULT|'):
            print(line, flush=True)
        else:
            print(line)
    if done.returncode != 0:
        sys.exit('halcyte-big-lists failed')


if __name__ == '__main__':
    main()
