"""Shared pieces of the benchmark scripts: where the programs are, the private environment,
medians and the one-line results that bench/run-all.sh collects."""

import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def build_dir():
    """The bench build folder: HALCYTE_BENCH_BUILD, else build-bench."""
    path = os.environ.get('HALCYTE_BENCH_BUILD', os.path.join(ROOT, 'build-bench'))
    return path if os.path.isabs(path) else os.path.join(ROOT, path)


def program(*parts):
    path = os.path.join(build_dir(), *parts)
    if not os.access(path, os.X_OK):
        sys.exit(f'{path} is missing: cmake --preset bench && cmake --build build-bench')
    return path


def ensure_environment():
    """Runs this script again inside bench/env.sh unless it already is."""
    if os.environ.get('HALCYTE_BENCH_ENV') == '1':
        return
    env_sh = os.path.join(ROOT, 'bench', 'env.sh')
    os.execv(env_sh, [env_sh, sys.executable] + sys.argv)


def median(values):
    return statistics.median(values)


def result(name, value, target, passed):
    """The line run-all.sh reads: RESULT|name|value|target|pass."""
    print(f'RESULT|{name}|{value}|{target}|{"pass" if passed else "FAIL"}', flush=True)


def peak_rss_kib(pid):
    """VmHWM of a running process, in KiB."""
    with open(f'/proc/{pid}/status') as status:
        for line in status:
            if line.startswith('VmHWM:'):
                return int(line.split()[1])
    return 0


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
