#!/usr/bin/python3
"""Request overhead: the median round trip of ApiService::getBatches against the stand-in on
loopback (the token read from the desktop keyring, as the client does), against curl making the
same request (same headers, a kept connection), alternating.
Both sides are timed the same way: curl's figure is its second transfer, made straight after its
first on the same connection, and the client's is the second of two getBatches made straight
after each other. The client's first call of each pair, after a pause while curl ran (caches
cold), is printed beside it for reference.
Target: client <= 1.2 x curl.

    bench/requests.py [--runs N]
"""

import argparse
import json
import os
import subprocess
import sys

import benchlib
from standin import StandIn


def curl(config):
    """Runs curl with a config on standard input, so the token stays out of the command line."""
    done = subprocess.run(['curl', '--silent', '--show-error', '--config', '-'], input=config,
                          capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        sys.exit('curl failed: ' + done.stderr)
    return done.stdout


def quoted(text):
    return json.dumps(text)  # a double-quoted string with escapes, as curl's config reads it


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--runs', type=int, default=41)
    args = parser.parse_args()
    benchlib.ensure_environment()  # the keyring the client keeps its token in

    standin = StandIn()
    try:
        api = standin.base_url + '/api/mobile/v1'
        common = (f'cacert = {quoted(standin.cert)}\n'
                  'header = "Content-Type: application/json"\n'
                  'header = "Accept: application/json"\n')
        login = json.loads(curl(common + f'url = {quoted(api + "/login")}\n'
                                + 'request = "POST"\n'
                                + 'data = ' + quoted(json.dumps({'username': standin.user,
                                                                 'password': standin.password}))
                                + '\n'))
        token = login['data']['token']
        # Two transfers on one connection: the second is the figure, as the client keeps its
        # connection too.
        batches = (common + f'header = {quoted("Authorization: Bearer " + token)}\n'
                   + f'url = {quoted(api + "/batches")}\noutput = "/dev/null"\n'
                   + 'next\n' + common
                   + f'header = {quoted("Authorization: Bearer " + token)}\n'
                   + f'url = {quoted(api + "/batches")}\noutput = "/dev/null"\n'
                   + 'write-out = "%{time_total}\\n"\n')

        probe = subprocess.Popen([benchlib.program('bench', 'halcyte-request-probe')],
                                 env=dict(os.environ, **standin.client_env()),
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        probe.stdin.write(f'{standin.user}\n{standin.password}\n')

        after_pause = []

        def client_once():
            probe.stdin.write('go\n')
            probe.stdin.flush()
            first, second, ok = probe.stdout.readline().split()
            if ok != '1':
                sys.exit('getBatches failed')
            after_pause.append(float(first))
            return float(second)

        client_once()  # the connection and TLS session
        after_pause.clear()
        client, reference = [], []
        for run in range(args.runs):
            if run % 2 == 0:
                client.append(client_once())
                reference.append(float(curl(batches).split()[-1]) * 1000)
            else:
                reference.append(float(curl(batches).split()[-1]) * 1000)
                client.append(client_once())
        probe.stdin.close()
        probe.wait(10)
    finally:
        standin.close()

    c, r = benchlib.median(client), benchlib.median(reference)
    ratio = c / r
    print(f'getBatches round trip: client {c:.2f} ms, curl {r:.2f} ms, ratio {ratio:.2f} '
          f'(target <= 1.2); client after a pause: {benchlib.median(after_pause):.2f} ms')
    benchlib.result('getBatches round trip client/curl', f'{ratio:.2f} x', '<= 1.2 x', ratio <= 1.2)


if __name__ == '__main__':
    main()
