"""What the AT-SPI tests share: waiting while the accessibility bus's events run, failing, the
game's window as a screen reader finds it, the game's sound, which goes to a sound server that
is not there, and a window manager."""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

WAIT = 20  # seconds for anything to appear


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def run_events():
    while GLib.MainContext.default().iteration(False):
        pass


def until(what, check, seconds=WAIT):
    """Runs the bus's events while waiting for check() to give something."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        run_events()
        found = check()
        if found:
            return found
        time.sleep(0.05)
    fail(f"{what} within {seconds} s")


def settle(seconds):
    """Runs the bus's events for a while."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        run_events()
        time.sleep(0.05)


def stays(what, check, seconds):
    """Runs the bus's events for a while, failing as soon as check() no longer holds: what must
    not happen may come late."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        run_events()
        if not check():
            fail(what)
        time.sleep(0.05)


# As for a player without sound (tests/fail.sh has the same for the shell tests): no sound on the
# desk of whoever runs the tests, and standard error has the one line that such a player reads.
WITHOUT_SOUND = {"PULSE_SERVER": "unix:/nonexistent/zappling-sound-server"}
NO_SOUND_LINE = "zappling: no sound: no sound output found"


def game_environment():
    """The game's environment: its accessibility always on, in the X server, without sound."""
    return dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                **WITHOUT_SOUND)


def check_told_no_sound(errors):
    """The game's standard error, as written to this file, has the line of a player without
    sound: its sounds went to no sound server."""
    errors.seek(0)
    told = errors.read().decode(errors="replace").splitlines()
    if NO_SOUND_LINE not in told:
        fail(f"the game did not play without sound: its standard error was {told}")


def manage_the_screen(start_openbox):
    """openbox, from start_openbox(), once it manages the screen, or None after 20 s; started
    again should it end at once (in two runs of twenty, while other tests ran, it could not open
    the display)."""
    end = time.monotonic() + 20
    openbox = None
    while time.monotonic() < end:
        if openbox is None or openbox.poll() is not None:
            openbox = start_openbox()
        elif subprocess.run(["xdotool", "get_num_desktops"],
                            capture_output=True).returncode == 0:
            return openbox
        time.sleep(0.2)
    return None


def frame_of(game):
    """The game's window, a frame named Zappling, among the accessible applications."""
    def found():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == game.pid:
                for window in app:
                    if window.getRole() == pyatspi.ROLE_FRAME and window.name == "Zappling":
                        return window
        return None
    return until("no game window", found)


def descendants(accessible):
    for child in accessible:
        yield child
        yield from descendants(child)
