#!/usr/bin/python3
"""A stand-in BlueZ for the printer tests.

Starts a private system bus, runs python-dbusmock's bluez5 template on it and adds one adapter
with a few devices. Prints the bus address on the first line and "READY" on the second, then
obeys commands read from standard input, one per line, answering "OK" to each:

  power-off      switch the adapter off
  freeze-bluez   stop the BlueZ stand-in from answering (SIGSTOP); calls to it wait
  remove-bluez   stop the BlueZ stand-in; the bus stays, so org.bluez is simply absent
  start-bluez    start it again with the same adapter and devices

End of input stops everything. Run it with Debian's /usr/bin/python3, which has dbusmock.
"""

import os
import signal
import subprocess
import sys

import dbus
import dbusmock
from dbusmock.testcase import DBusTestCase

ADAPTER = 'hci0'
DEVICE_IFACE = 'org.bluez.Device1'


def device_path(address):
    return f'/org/bluez/{ADAPTER}/dev_' + address.replace(':', '_')


def add_raw_device(mock, path, properties):
    """A Device1 object with exactly these properties (BlueZ may omit Name and Address)."""
    props = {key: value for key, value in properties.items()}
    props['Adapter'] = dbus.ObjectPath(f'/org/bluez/{ADAPTER}')
    mock.AddObject(path, DEVICE_IFACE, props, [], dbus_interface=dbusmock.MOCK_IFACE)


def start_bluez():
    server, mock = DBusTestCase.spawn_server_template('bluez5', {}, stdout=subprocess.DEVNULL)
    populate(mock)
    return server


def populate(mock):
    mock.AddAdapter(ADAPTER, 'halcyte-test', dbus_interface='org.bluez.Mock')
    # A paired printer with a name.
    mock.AddDevice(ADAPTER, 'AA:BB:CC:DD:EE:01', 'PT-210 Printer', dbus_interface='org.bluez.Mock')
    mock.PairDevice(ADAPTER, 'AA:BB:CC:DD:EE:01', 1664, dbus_interface='org.bluez.Mock')
    # Known but not paired: never listed.
    mock.AddDevice(ADAPTER, 'AA:BB:CC:DD:EE:02', 'Headphones', dbus_interface='org.bluez.Mock')
    # Paired without a name: BlueZ's alias is the address with dashes.
    add_raw_device(mock, device_path('AA:BB:CC:DD:EE:03'), {
        'Address': dbus.String('AA:BB:CC:DD:EE:03'),
        'Alias': dbus.String('AA-BB-CC-DD-EE-03'),
        'Paired': dbus.Boolean(True),
    })
    # Paired without a name but with an alias the user gave it.
    add_raw_device(mock, device_path('AA:BB:CC:DD:EE:04'), {
        'Address': dbus.String('AA:BB:CC:DD:EE:04'),
        'Alias': dbus.String('Kitchen printer'),
        'Paired': dbus.Boolean(True),
    })
    # Paired, with neither name nor address.
    add_raw_device(mock, f'/org/bluez/{ADAPTER}/dev_zz_bare', {
        'Paired': dbus.Boolean(True),
    })


def main():
    DBusTestCase.start_system_bus()
    server = start_bluez()
    try:
        print(os.environ['DBUS_SYSTEM_BUS_ADDRESS'], flush=True)
        print('READY', flush=True)
        for line in sys.stdin:
            command = line.strip()
            if command == 'power-off':
                adapter = DBusTestCase.get_dbus(system_bus=True).get_object(
                    'org.bluez', f'/org/bluez/{ADAPTER}')
                adapter.Set('org.bluez.Adapter1', 'Powered', dbus.Boolean(False),
                            dbus_interface=dbus.PROPERTIES_IFACE)
            if command == 'freeze-bluez' and server.poll() is None:
                server.send_signal(signal.SIGSTOP)
            if command == 'remove-bluez' and server.poll() is None:
                server.kill()  # also when frozen
                server.wait()
            if command == 'start-bluez' and server.poll() is not None:
                server = start_bluez()
            print('OK', flush=True)
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()
        DBusTestCase.tearDownClass()


if __name__ == '__main__':
    main()
