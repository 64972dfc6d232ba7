#!/usr/bin/python3
"""A key held down for a second on a busy machine is one shot: the real window under openbox,
the X server's own repeats, and every core kept busy meanwhile, as by a build or a video beside
the game. The shots are read as a screen reader reads the bar (AT-SPI).

Run in an X server and a D-Bus session of its own (xvfb-run, dbus-run-session).

Usage: held_key.py <zappling>
"""
import os
import subprocess
import sys
import tempfile

import pyatspi

sys.dont_write_bytecode = True  # nothing written into the source tree
from bus_events import fail, settle, until  # noqa: E402

GAME = sys.argv[1]
HOLDS = 3
HELD_FOR = 1.0  # seconds: the X server repeats a key after 660 ms, 25 times a second


def start_the_window_manager():
    openbox = subprocess.Popen(["openbox"], stderr=subprocess.DEVNULL)
    until("openbox did not manage the screen", lambda: subprocess.run(
        ["xdotool", "get_num_desktops"], capture_output=True).returncode == 0)
    return openbox


def meter_of(game):
    def found():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == game.pid:
                for window in app:
                    meter = pyatspi.findDescendant(
                        window, lambda a: a.getRole() == pyatspi.ROLE_PROGRESS_BAR)
                    if meter is not None:
                        return meter
        return None
    return until("no ammunition bar in the game's window", found)


def shots_left(meter):
    return int(meter.queryValue().currentValue)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def main():
    busy = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(os.cpu_count())]
    openbox = start_the_window_manager()
    # No sound server: not the runner's, which the test has no business playing to.
    nowhere = os.path.join(tempfile.mkdtemp(), "no-sound-server")
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                       PULSE_SERVER=f"unix:{nowhere}")
    game = subprocess.Popen([GAME], env=environment, stderr=subprocess.DEVNULL)
    try:
        meter = meter_of(game)
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                 "^Zappling$"], capture_output=True, text=True,
                                check=True).stdout.split()[0]
        xdotool("windowactivate", "--sync", window)
        for hold in range(HOLDS):
            xdotool("key", "r")
            until("R did not load the gun", lambda: shots_left(meter) >= 10)
            full = shots_left(meter)
            # The key held, then a tap of it: by the time the tap's shot has landed, every repeat
            # of the held key before it has come to the game.
            xdotool("keydown", "1", "sleep", str(HELD_FOR), "keyup", "1", "key", "1")
            until("the tap after the held key did not shoot",
                  lambda: shots_left(meter) <= full - 2)
            settle(0.3)
            spent = full - shots_left(meter)
            if spent != 2:
                fail(f"hold {hold + 1}: {spent - 1} shots for a key held {HELD_FOR} s")
        print(f"{HOLDS} keys held for {HELD_FOR} s, one shot each, with every core busy")
    finally:
        for process in [game, openbox, *busy]:
            process.kill()
            process.wait()


main()
