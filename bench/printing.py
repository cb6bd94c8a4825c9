#!/usr/bin/python3
"""Printing: the cost of one card's bytes, Arabic raster lines included, from bench_printer.
Targets: at most 5 ms and 8 KiB per card, for every kind of card measured.

Batches, from halcyte-batch-print-probe: the rate at which 200 cards are encoded, against the
pace of a fast thermal printer (about 2 cards a second: 250 mm/s over a card of some 120 mm),
and the growth of the client's resident memory over a batch of 5,000 cards printed on a
network printer on loopback (a sink here that takes the bytes and answers status requests),
measured from the end of the first page to the highest point after it.

    bench/printing.py
"""

import json
import os
import socket
import subprocess
import threading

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


PRINTER_CARDS_PER_SECOND = 2.0
BATCH_CARDS = 5000


def sink_printer():
    """A raw-TCP printer on loopback that takes everything and answers DLE EOT requests."""
    server = socket.socket()
    server.bind(('127.0.0.1', 0))
    server.listen(4)

    def serve():
        while True:
            try:
                conn, _ = server.accept()
            except OSError:
                return
            tail = b''
            # A printer answers at once; Nagle's wait would add 40 ms to every status answer.
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            with conn:
                while True:
                    data = conn.recv(65536)
                    if not data:
                        break
                    data = tail + data
                    answers = data.count(b'\x10\x04')
                    if answers:
                        conn.sendall(b'\x12' * answers)
                    tail = data[-1:]

    threading.Thread(target=serve, daemon=True).start()
    return server


def batches():
    probe = benchlib.program('bench', 'halcyte-batch-print-probe')
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
    done = subprocess.run([probe, '--encode', '200'], capture_output=True, text=True, check=True,
                          env=env)
    words = done.stdout.split()
    cards, seconds = int(words[words.index('cards') + 1]), float(words[words.index('seconds') + 1])
    rate = cards / seconds
    print(f'encoding: {cards} cards in {seconds * 1000:.1f} ms')
    benchlib.result('printing: batch encoding rate (200 cards)', f'{rate:.0f} cards/s',
                    f'> {PRINTER_CARDS_PER_SECOND:g} cards/s (printer)',
                    rate > PRINTER_CARDS_PER_SECOND)

    server = sink_printer()
    port = server.getsockname()[1]
    done = subprocess.run([probe, '--printer', f'127.0.0.1:{port}', '--cards', str(BATCH_CARDS)],
                          capture_output=True, text=True, env=env, timeout=600)
    server.close()
    line = next((l for l in done.stdout.splitlines() if l.startswith('rss ')), '')
    if done.returncode != 0 or not line:
        print(done.stdout, done.stderr)
        benchlib.result('printing: RSS growth over 5,000 cards', 'no run', 'reported', False)
        return
    words = line.split()
    start, peak = int(words[2]), int(words[4])
    print(f'batch of {BATCH_CARDS}: RSS {start} KiB after the first page, peak {peak} KiB')
    benchlib.result(f'printing: RSS growth over a batch of {BATCH_CARDS:,} cards',
                    f'{peak - start} KiB', 'reported (flat: < 2 MiB)', peak - start < 2048)


if __name__ == '__main__':
    main()
    batches()
