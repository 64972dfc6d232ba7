"""What the AT-SPI tests share: waiting while the accessibility bus's events run, and failing."""
import sys
import time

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
