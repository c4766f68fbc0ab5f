#!/usr/bin/python3
"""A private session bus and a small notification service on it, for the notification tests.

Starts its own dbus-daemon in a temporary folder, owns org.freedesktop.Notifications there and
appends each Notify and CloseNotification it is sent to RECORD as one JSON line. Prints the bus's
address once the name is owned. MODE "refuse" answers every Notify with an error. Ends on SIGTERM,
taking its bus down with it.
"""
import ctypes
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class Service(dbus.service.Object):
    def __init__(self, bus, record, refuse):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.record = record
        self.refuse = refuse
        self.next_id = 100

    def write(self, line):
        with open(self.record, "a") as out:
            out.write(json.dumps(line) + "\n")

    @dbus.service.method("org.freedesktop.Notifications", in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        if self.refuse:
            self.write({"call": "Notify", "refused": True, "summary": str(summary)})
            raise dbus.exceptions.DBusException("refused for the test",
                                                name="org.freedesktop.Notifications.Error.Refused")
        self.next_id += 1
        nid = int(replaces) if replaces else self.next_id
        self.write({"call": "Notify", "id": nid, "app": str(app), "replaces": int(replaces), "icon": str(icon),
                    "summary": str(summary), "body": str(body), "urgency": int(hints.get("urgency", -1)),
                    "category": str(hints.get("category", ""))})
        return dbus.UInt32(nid)

    @dbus.service.method("org.freedesktop.Notifications", in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        self.write({"call": "CloseNotification", "id": int(nid)})

    @dbus.service.method("org.freedesktop.Notifications", in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("recorder", "brawler-tests", "1", "1.2")


def main():
    record, mode = sys.argv[1], (sys.argv[2] if len(sys.argv) > 2 else "ok")
    folder = tempfile.mkdtemp(prefix="brawler-bus-")
    config = os.path.join(folder, "bus.conf")
    with open(config, "w") as out:
        out.write(CONFIG.format(folder=folder))
    daemon = subprocess.Popen(["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                              preexec_fn=lambda: ctypes.CDLL("libc.so.6").prctl(1, signal.SIGTERM))
    address = daemon.stdout.readline().strip()
    DBusGMainLoop(set_as_default=True)
    bus = dbus.bus.BusConnection(address)
    name = dbus.service.BusName("org.freedesktop.Notifications", bus)
    service = Service(bus, record, mode == "refuse")
    loop = GLib.MainLoop()

    def stop(*_):
        loop.quit()

    signal.signal(signal.SIGTERM, stop)
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, stop)
    print(address, flush=True)
    loop.run()
    del name, service
    daemon.terminate()
    daemon.wait()
    shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
