"""The stand-in service with the demo account, started the way ./run starts it: its own TLS
certificate, a fresh data folder, and a demo password made for this run only."""

import os
import re
import secrets
import subprocess
import tempfile
import threading

import benchlib


class StandIn:
    def __init__(self, extra_args=()):
        self.dir = tempfile.TemporaryDirectory(prefix='halcyte-standin.')
        d = self.dir.name
        self.cert = os.path.join(d, 'cert.pem')
        subprocess.run(['openssl', 'req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout',
                        os.path.join(d, 'key.pem'), '-out', self.cert, '-days', '2', '-subj',
                        '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1,DNS:localhost'],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.user = 'demo'
        self.password = secrets.token_urlsafe(12)
        env = dict(os.environ, HALCYTE_DEMO_USER=self.user, HALCYTE_DEMO_PASSWORD=self.password)
        self.process = subprocess.Popen(
            [benchlib.program('bin', 'halcyte-server'), '--listen', '127.0.0.1:0', '--data',
             os.path.join(d, 'data'), '--tls-cert', self.cert, '--tls-key',
             os.path.join(d, 'key.pem'), '--seed-demo', *extra_args],
            env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.base_url = None
        for line in self.process.stdout:
            match = re.search(r'listening on (https?://\S+)', line)
            if match:
                self.base_url = match.group(1)
                break
        if not self.base_url:
            raise RuntimeError('the stand-in service did not start')
        # Request lines ("GET /api/mobile/v1/batches 200") arrive on standard error.
        self.requests = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read_log, daemon=True).start()
        threading.Thread(target=self.process.stdout.read, daemon=True).start()

    def _read_log(self):
        for line in self.process.stderr:
            with self._lock:
                self.requests.append(line.strip())

    def seen(self):
        with self._lock:
            return list(self.requests)

    def client_env(self):
        return {'HALCYTE_BASE_URL': self.base_url, 'HALCYTE_CA_FILE': self.cert}

    def close(self):
        benchlib.stop(self.process)
        self.dir.cleanup()
