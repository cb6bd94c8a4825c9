#!/usr/bin/python3
"""Requests as the operator waits for them, over a link that behaves like a real one: the
stand-in service over HTTPS behind bench/relay.py (25 ms each way, so RTT = 50 ms, by default).
Figures are medians of 7 runs, each of them a fresh client process (cold: no connection, no TLS
session), and are printed beside their targets:

  1. sign-in, cold: the login call from a fresh process (<= 3 RTT + 60 ms). The sign-in screen
     opens the service's connections as it shows (ApiService::prepareConnections), so by the
     press the TCP and TLS handshakes are done: the probe does the same and waits a second, as
     the operator types, before it signs in. Measured through the client's API without the
     window: the screens add no network wait of their own. Printed beside it: the login from a
     fresh process with nothing opened ahead.
  2. every tab's first fetch after sign-in: dashboard, batches, services and remote devices side
     by side, the routers after the devices (<= 2 RTT + 100 ms).
  3. a warm request on a kept connection (<= 1 RTT + 5 ms), and a request after the server closed
     the idle connection (its keep-alive ends after 5 s), whose new connection must resume the
     TLS session: the relay reads the ServerHello for the pre_shared_key extension.
  4. the 500 cards of a batch (ten pages of 50) over a 2 Mbit/s link, with gzip against without,
     on one kept connection (printed; compressed must be faster).

    bench/requests.py [--runs 7] [--delay-ms 25] [--probe PATH]

--probe runs another build's halcyte-request-probe (for a before/after comparison).
"""

import argparse
import http.client
import json
import os
import ssl
import subprocess
import sys
import time

import benchlib
from relay import Relay
from standin import StandIn

IDLE_CLOSE_S = 6.0  # past the stand-in's 5 s keep-alive


class Probe:
    def __init__(self, path, env, standin):
        self.process = subprocess.Popen([path], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)
        self.process.stdin.write(f'{standin.user}\n{standin.password}\n')

    def ask(self, command):
        self.process.stdin.write(command + '\n')
        self.process.stdin.flush()
        return self.process.stdout.readline().split()

    def timed(self, command):
        ms, ok = self.ask(command)
        if ok != '1':
            sys.exit(f'{command} failed')
        return float(ms)

    def close(self):
        self.process.stdin.close()
        self.process.wait(10)


def cards_transfer_ms(port, context, token, batch, encoding):
    """Milliseconds to fetch the ten pages of `batch` on one warm connection, and the bytes."""
    conn = http.client.HTTPSConnection('127.0.0.1', port, context=context, timeout=60)
    headers = {'Authorization': 'Bearer ' + token, 'Accept': 'application/json',
               'Accept-Encoding': encoding}
    conn.request('GET', '/api/mobile/v1/batches', headers=headers)
    conn.getresponse().read()
    start = time.perf_counter()
    size = 0
    for page in range(1, 11):
        conn.request('GET', f'/api/mobile/v1/batches/{batch}/cards?page={page}', headers=headers)
        answer = conn.getresponse()
        body = answer.read()
        if answer.status != 200:
            sys.exit(f'cards page {page}: HTTP {answer.status}')
        size += len(body)
    elapsed = (time.perf_counter() - start) * 1000
    conn.close()
    return elapsed, size


def login_token(port, context, standin):
    conn = http.client.HTTPSConnection('127.0.0.1', port, context=context, timeout=60)
    conn.request('POST', '/api/mobile/v1/login',
                 body=json.dumps({'username': standin.user, 'password': standin.password}),
                 headers={'Content-Type': 'application/json'})
    token = json.loads(conn.getresponse().read())['data']['token']
    conn.close()
    return token


def wait_for_cards(port, context, token, batch):
    deadline = time.monotonic() + 120
    while time.monotonic() < deadline:
        conn = http.client.HTTPSConnection('127.0.0.1', port, context=context, timeout=60)
        conn.request('GET', f'/api/mobile/v1/batches/{batch}/cards?page=10',
                     headers={'Authorization': 'Bearer ' + token})
        answer = conn.getresponse()
        body = answer.read()
        conn.close()
        if answer.status == 200 and json.loads(body).get('data', {}).get('data'):
            return
        time.sleep(0.5)
    sys.exit('the 500-card batch was not made in time')


def report(name, value, target, passed, unit='ms'):
    print(f'{name}: {value:.1f} {unit} (target {target}) {"pass" if passed else "FAIL"}')
    benchlib.result(name, f'{value:.1f} {unit}', target, passed)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--runs', type=int, default=7)
    parser.add_argument('--delay-ms', type=float, default=25.0)
    parser.add_argument('--probe', default=None)
    args = parser.parse_args()
    benchlib.ensure_environment()  # the keyring the client keeps its token in
    probe_path = args.probe or benchlib.program('bench', 'halcyte-request-probe')
    rtt = 2 * args.delay_ms

    standin = StandIn()
    relay = Relay(int(standin.base_url.rsplit(':', 1)[1]), args.delay_ms)
    try:
        env = dict(os.environ, HALCYTE_BASE_URL=f'https://127.0.0.1:{relay.port}',
                   HALCYTE_CA_FILE=standin.cert)
        sign_in, prepared, tabs, warm, after_idle, resumed, offered = [], [], [], [], [], [], []
        for _ in range(args.runs):
            probe = Probe(probe_path, env, standin)
            sign_in.append(probe.timed('login'))
            tabs.append(probe.timed('tabs'))
            probe.timed('get')
            warm.append(probe.timed('get'))
            time.sleep(IDLE_CLOSE_S)
            before = len(relay.seen())
            after_idle.append(probe.timed('get'))
            fresh = relay.seen()[before:]
            resumed.append(bool(fresh) and all(c['resumed'] for c in fresh))
            offered.append(bool(fresh) and all(c['offered'] for c in fresh))
            probe.close()
            probe = Probe(probe_path, env, standin)
            if probe.ask('prepare')[1] == '1':
                prepared.append(probe.timed('login'))
            probe.close()

        if not prepared:
            sys.exit('the probe could not open the connections ahead')
        report('sign-in, cold', benchlib.median(prepared),
               f'<= 3 RTT + 60 = {3 * rtt + 60:.0f} ms', benchlib.median(prepared) <= 3 * rtt + 60)
        print(f'sign-in from a fresh process with nothing opened ahead: '
              f'{benchlib.median(sign_in):.1f} ms')
        report('every tab first fetch', benchlib.median(tabs),
               f'<= 2 RTT + 100 = {2 * rtt + 100:.0f} ms', benchlib.median(tabs) <= 2 * rtt + 100)
        report('warm request', benchlib.median(warm), f'<= 1 RTT + 5 = {rtt + 5:.0f} ms',
               benchlib.median(warm) <= rtt + 5)
        print(f'request after the server closed the idle connection: '
              f'{benchlib.median(after_idle):.1f} ms; TLS session resumed in '
              f'{sum(resumed)} of {len(resumed)} runs (the client offered a session in '
              f'{sum(offered)})')
        benchlib.result('TLS session resumed on reconnect', f'{sum(resumed)}/{len(resumed)}',
                        'all', all(resumed))

        # The 500 cards over 2 Mbit/s.
        context = ssl.create_default_context(cafile=standin.cert)
        probe = Probe(probe_path, env, standin)
        probe.timed('login')
        batch = probe.ask('generate 500')[0]
        probe.close()
        if batch == '-':
            sys.exit('could not order 500 cards')
        token = login_token(relay.port, context, standin)
        wait_for_cards(relay.port, context, token, batch)
        relay.set_link(args.delay_ms, 2000)
        plain, packed = [], []
        for _ in range(args.runs):
            ms, plain_size = cards_transfer_ms(relay.port, context, token, batch, 'identity')
            plain.append(ms)
            ms, packed_size = cards_transfer_ms(relay.port, context, token, batch, 'gzip')
            packed.append(ms)
        p, c = benchlib.median(plain), benchlib.median(packed)
        print(f'500 cards over 2 Mbit/s: {p:.0f} ms uncompressed ({plain_size} bytes), '
              f'{c:.0f} ms gzip ({packed_size} bytes), {p / c:.1f} x faster')
        benchlib.result('500 cards over 2 Mbit/s, gzip against none', f'{c:.0f} / {p:.0f} ms',
                        'gzip faster', c < p)
    finally:
        relay.close()
        standin.close()


if __name__ == '__main__':
    main()
