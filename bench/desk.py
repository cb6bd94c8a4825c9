#!/usr/bin/python3
"""The operator's desk in the cards tab, as the client runs it (bench/desk_probe):

  1. finding a card across 20 batches of 250 cards by a user name from the batch searched last,
     over bench/relay.py (RTT 50 ms by default) in front of the stand-in: time to the first
     result and to the end, against the floor of reading those pages one after another on a
     kept connection (target: the end within 40 % of the floor, from reading four pages at a
     time). Median of 5 fresh client processes (no page read before).
  2. writing a batch of 5,000 cards as CSV on loopback: time and growth of the peak resident
     size while it runs (targets: <= 3 s, < 10 MiB). Median time, largest growth, of 3.

    bench/desk.py [--runs 5] [--delay-ms 25]
"""

import argparse
import http.client
import json
import os
import ssl
import subprocess
import sys
import tempfile
import time

import benchlib
from relay import Relay
from standin import StandIn

BATCHES = 20
CARDS = 250
BIG = 5000


class Service:
    """Plain calls to the stand-in, for setting up the account."""

    def __init__(self, standin):
        self.port = int(standin.base_url.rsplit(':', 1)[1])
        self.context = ssl.create_default_context(cafile=standin.cert)
        answer = self.call('POST', '/login',
                           {'username': standin.user, 'password': standin.password})
        self.token = answer['data']['token']

    def call(self, method, path, body=None):
        conn = http.client.HTTPSConnection('127.0.0.1', self.port, context=self.context,
                                           timeout=60)
        headers = {'Content-Type': 'application/json', 'Accept': 'application/json'}
        if getattr(self, 'token', None):
            headers['Authorization'] = 'Bearer ' + self.token
        conn.request(method, '/api/mobile/v1' + path,
                     body=json.dumps(body) if body is not None else None, headers=headers)
        answer = conn.getresponse()
        data = json.loads(answer.read() or b'{}')
        conn.close()
        if answer.status != 200:
            sys.exit(f'{method} {path}: HTTP {answer.status} {data}')
        return data

    def batches(self):
        return self.call('GET', '/batches')['data']

    def generate(self, count):
        order = {'count': count, 'router_id': self.router, 'service_id': self.service,
                 'username_length': 8, 'password_length': 6, 'username_type': 'numbers',
                 'is_username_only': False, 'prefix': ''}
        return self.call('POST', '/cards/generate', order)['data']['batch_number']

    def last_page(self, batch, count):
        return self.call('GET', f'/batches/{batch}/cards?page={(count + 49) // 50}')['data']

    def wait_made(self, batch, count):
        deadline = time.monotonic() + 300
        while time.monotonic() < deadline:
            numbers = [b['batch_number'] for b in self.batches()]
            if batch in numbers and len(self.last_page(batch, count)['data']) > 0:
                return
            time.sleep(0.3)
        sys.exit(f'batch {batch} was not made in time')


class Probe:
    def __init__(self, env, standin):
        self.process = subprocess.Popen([benchlib.program('bench', 'halcyte-desk-probe')],
                                        env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True)
        self.process.stdin.write(f'{standin.user}\n{standin.password}\n')

    def ask(self, command):
        self.process.stdin.write(command + '\n')
        self.process.stdin.flush()
        return self.process.stdout.readline().split()

    def close(self):
        self.process.stdin.close()
        self.process.wait(30)


def signed_in_probe(env, standin):
    probe = Probe(env, standin)
    ms, ok = probe.ask('login')
    if ok != '1':
        sys.exit('the probe could not sign in')
    return probe


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--delay-ms', type=float, default=25.0)
    args = parser.parse_args()
    benchlib.ensure_environment()  # the keyring the client keeps its token in

    standin = StandIn(['--pending-batches-per-account', '40', '--quiet'])
    relay = None
    try:
        service = Service(standin)
        service.router = service.call('GET', '/routers')['data'][0]['id']
        plans = service.call('GET', '/services')['data']
        service.service = plans[0]['id']
        for batch in service.batches():
            service.call('POST', '/batches/delete', {'batch_number': batch['batch_number']})
        made = [service.generate(CARDS) for _ in range(BATCHES)]
        for batch in made:
            service.wait_made(batch, CARDS)
        # Searched newest first: the oldest batch is the last one read; its last card.
        wanted = service.last_page(made[0], CARDS)['data'][-1]['username']

        relay = Relay(service.port, args.delay_ms)
        env = dict(os.environ, HALCYTE_BASE_URL=f'https://127.0.0.1:{relay.port}',
                   HALCYTE_CA_FILE=standin.cert)
        firsts, ends, floors = [], [], []
        for _ in range(args.runs):
            probe = signed_in_probe(env, standin)
            first, end, found = probe.ask(f'search {wanted}')
            if int(found) < 1:
                sys.exit(f'the search did not find {wanted}')
            ms, pages = probe.ask('floor')
            if int(pages) != BATCHES * ((CARDS + 49) // 50):
                sys.exit(f'the floor read {pages} pages')
            probe.close()
            firsts.append(float(first))
            ends.append(float(end))
            floors.append(float(ms))
        first, end, floor = (benchlib.median(v) for v in (firsts, ends, floors))
        share = 100 * end / floor
        print(f'card search, {BATCHES} x {CARDS} cards, RTT {2 * args.delay_ms:.0f} ms: first '
              f'result {first:.0f} ms, end {end:.0f} ms, floor (pages one after another) '
              f'{floor:.0f} ms: {share:.0f} % of the floor')
        benchlib.result(f'card search over {BATCHES} batches, end / floor', f'{share:.0f} %',
                        '<= 40 %', share <= 40)

        big = service.generate(BIG)
        service.wait_made(big, BIG)
        direct = dict(os.environ, **standin.client_env())
        times, growths = [], []
        with tempfile.TemporaryDirectory(prefix='halcyte-desk.') as folder:
            for run in range(3):
                probe = signed_in_probe(direct, standin)
                path = os.path.join(folder, f'cards-{run}.csv')
                ms, growth, ok = probe.ask(f'csv {big} {path}')
                probe.close()
                if ok != '1':
                    sys.exit('the CSV export failed')
                with open(path, encoding='utf-8-sig') as written:
                    rows = sum(1 for _ in written)
                if rows != BIG + 1:
                    sys.exit(f'the CSV file has {rows} lines')
                times.append(float(ms))
                growths.append(int(growth) / 1024)
        took = benchlib.median(times)
        grew = max(growths)
        print(f'CSV export of {BIG} cards on loopback: {took:.0f} ms, peak RSS growth '
              f'{grew:.1f} MiB')
        benchlib.result(f'CSV export of {BIG:,} cards: time', f'{took:.0f} ms', '<= 3000 ms',
                        took <= 3000)
        benchlib.result(f'CSV export of {BIG:,} cards: peak RSS growth', f'{grew:.1f} MiB',
                        '< 10 MiB', grew < 10)
    finally:
        if relay:
            relay.close()
        standin.close()


if __name__ == '__main__':
    main()
