#!/usr/bin/python3
"""A TCP relay on loopback that behaves like a real link: a new connection can carry data only
after one round trip (the TCP handshake), every byte arrives a one-way delay later, and each
direction carries at most the given bandwidth (bytes queue behind each other as on a slow line). It also reads the TLS handshake as it passes: a ServerHello carrying the
pre_shared_key extension means the server resumed an earlier TLS 1.3 session.

    bench/relay.py TARGET_PORT [--delay-ms 25] [--kbit 0]   (0: no bandwidth limit)

As a module: Relay(target_port, delay_ms, kbit) starts it on a thread; .port is where to connect.
"""

import argparse
import asyncio
import socket
import threading
import time


def client_hello_offers(record):
    """Whether a TLS record holding a ClientHello offers a session (pre_shared_key)."""
    if len(record) < 9 or record[0] != 0x16 or record[5] != 0x01:
        return None
    body = record[9:]
    pos = 2 + 32
    pos += 1 + body[pos]
    pos += 2 + int.from_bytes(body[pos:pos + 2], 'big')
    pos += 1 + body[pos]
    end = pos + 2 + int.from_bytes(body[pos:pos + 2], 'big')
    pos += 2
    while pos + 4 <= min(end, len(body)):
        kind = int.from_bytes(body[pos:pos + 2], 'big')
        if kind == 41:
            return True
        pos += 4 + int.from_bytes(body[pos + 2:pos + 4], 'big')
    return False


def server_hello_resumes(record):
    """Whether a TLS record holding a ServerHello carries pre_shared_key (TLS 1.3 resumption);
    None when the bytes are not a ServerHello."""
    if len(record) < 9 or record[0] != 0x16 or record[5] != 0x02:
        return None
    body = record[9:]
    pos = 2 + 32  # version, random
    if len(body) < pos + 1:
        return None
    pos += 1 + body[pos]  # session id
    pos += 2 + 1  # cipher suite, compression
    if len(body) < pos + 2:
        return False
    end = pos + 2 + int.from_bytes(body[pos:pos + 2], 'big')
    pos += 2
    while pos + 4 <= min(end, len(body)):
        kind = int.from_bytes(body[pos:pos + 2], 'big')
        size = int.from_bytes(body[pos + 2:pos + 4], 'big')
        if kind == 41:
            return True
        pos += 4 + size
    return False


class Link:
    """One direction of one connection: delivers what it is given after the delay, no faster
    than the bandwidth allows."""

    def __init__(self, loop, writer, delay, bytes_per_second):
        self.loop, self.writer = loop, writer
        self.delay, self.rate = delay, bytes_per_second
        self.free_at = 0.0

    def send(self, data):
        now = self.loop.time()
        start = max(now, self.free_at)
        self.free_at = start + (len(data) / self.rate if self.rate else 0.0)
        self.loop.call_at(self.free_at + self.delay, self._deliver, data)

    def close(self):
        self.loop.call_at(max(self.loop.time(), self.free_at) + self.delay, self._close)

    def _deliver(self, data):
        if not self.writer.is_closing():
            self.writer.write(data)

    def _close(self):
        if not self.writer.is_closing():
            self.writer.close()


class Relay:
    def __init__(self, target_port, delay_ms=25.0, kbit=0.0, target_host='127.0.0.1'):
        self.target = (target_host, target_port)
        self.delay = delay_ms / 1000.0
        self.rate = kbit * 1000 / 8 if kbit else 0.0
        # One dict a connection: whether the client offered a session and the server resumed it.
        self.connections = []
        self._lock = threading.Lock()
        self._ready = threading.Event()
        self.loop = asyncio.new_event_loop()
        threading.Thread(target=self._run, daemon=True).start()
        self._ready.wait(10)

    def _run(self):
        asyncio.set_event_loop(self.loop)
        self.server = self.loop.run_until_complete(
            asyncio.start_server(self._serve, '127.0.0.1', 0))
        self.port = self.server.sockets[0].getsockname()[1]
        self._ready.set()
        self.loop.run_forever()

    def set_link(self, delay_ms, kbit):
        """Changes the delay and bandwidth for connections made from now on."""
        self.delay, self.rate = delay_ms / 1000.0, kbit * 1000 / 8 if kbit else 0.0

    def seen(self):
        with self._lock:
            return [dict(c) for c in self.connections]

    async def _serve(self, client_reader, client_writer):
        try:
            server_reader, server_writer = await asyncio.open_connection(*self.target)
        except OSError:
            client_writer.close()
            return
        for writer in (client_writer, server_writer):
            sock = writer.get_extra_info('socket')
            if sock is not None:
                sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        info = {'offered': None, 'resumed': None}
        with self._lock:
            self.connections.append(info)
        up = Link(self.loop, server_writer, self.delay, self.rate)
        # The client's first bytes leave once its SYN and the SYN-ACK have crossed the link.
        up.free_at = self.loop.time() + 2 * self.delay
        down = Link(self.loop, client_writer, self.delay, self.rate)
        await asyncio.gather(self._pump(client_reader, up, info, 'offered', client_hello_offers),
                             self._pump(server_reader, down, info, 'resumed',
                                        server_hello_resumes))

    async def _pump(self, reader, link, info, key, read_hello):
        head = b''
        try:
            while True:
                data = await reader.read(65536)
                if not data:
                    break
                if info.get(key) is None and len(head) < 16384:
                    head += data
                    if len(head) >= 5 and len(head) >= 5 + int.from_bytes(head[3:5], 'big'):
                        found = read_hello(head)
                        with self._lock:
                            info[key] = bool(found)
                link.send(data)
        except (ConnectionError, OSError):
            pass
        link.close()

    def close(self):
        self.loop.call_soon_threadsafe(self.server.close)
        self.loop.call_soon_threadsafe(self.loop.stop)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('target_port', type=int)
    parser.add_argument('--delay-ms', type=float, default=25.0)
    parser.add_argument('--kbit', type=float, default=0.0)
    args = parser.parse_args()
    relay = Relay(args.target_port, args.delay_ms, args.kbit)
    print(f'relaying 127.0.0.1:{relay.port} -> 127.0.0.1:{args.target_port}', flush=True)
    try:
        while True:
            time.sleep(3600)
    except KeyboardInterrupt:
        relay.close()


if __name__ == '__main__':
    main()
