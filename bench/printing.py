#!/usr/bin/python3
"""Printing: the cost of one card's bytes, Arabic raster lines included, from bench_printer.
Targets: at most 5 ms and 8 KiB per card, for every kind of card measured.

    bench/printing.py
"""

import json
import os
import subprocess

import benchlib


def main():
    done = subprocess.run([benchlib.program('bench', 'bench_printer'), '--benchmark_format=json',
                           '--benchmark_min_time=0.2'],
                          capture_output=True, text=True, check=True,
                          env=dict(os.environ, QT_QPA_PLATFORM='offscreen'))
    # Qt may print a diagnostic line before the report.
    runs = json.loads(done.stdout[done.stdout.index('{'):])['benchmarks']
    worst_ms, worst_bytes = 0.0, 0
    for run in runs:
        factor = {'ns': 1e-6, 'us': 1e-3, 'ms': 1.0, 's': 1e3}[run['time_unit']]
        ms = run['real_time'] * factor
        size = int(run['bytes_per_card'])
        worst_ms, worst_bytes = max(worst_ms, ms), max(worst_bytes, size)
        print(f'{run["name"]:40s} {ms:7.3f} ms  {size:6d} bytes')
    benchlib.result('printing: time per card (worst)', f'{worst_ms:.2f} ms', '<= 5 ms', worst_ms <= 5)
    benchlib.result('printing: bytes per card (worst)', f'{worst_bytes} B', '<= 8192 B',
                    worst_bytes <= 8192)


if __name__ == '__main__':
    main()
