#!/usr/bin/python3
"""A player who uses only keys, on the real window: sees the birds come up as a screen reader
does (AT-SPI), answers each 400 ms after it came up with Space (the bird up longest), loads the
gun with R when it reads empty, and must have the round's dialog after ten shots: ten kills, not
one shot wasted. Then the pause: P holds a bird that is up, and the keys that shoot do nothing.

Run in an X server and a D-Bus session of its own (xvfb-run, dbus-run-session); keys are typed
with xdotool into the game's window, which has the keyboard.

Usage: keys_player.py <zappling>
"""
import os
import subprocess
import sys
import time

import pyatspi

sys.dont_write_bytecode = True  # nothing written into the source tree
from bus_events import fail, run_events, until  # noqa: E402

GAME = sys.argv[1]
REACTION = 0.4  # seconds from a bird coming up to the key
KILLS_PER_ROUND = 10
LONGEST_ROUND = 120  # seconds: a round takes about 15


def start():
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    return subprocess.Popen([GAME], env=environment)


def frame_of(game):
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


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def dialog_is_open():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Congratulations$"],
                          stdout=subprocess.DEVNULL).returncode == 0


def shots_left(meter):
    return int(meter.queryValue().currentValue)


def count(counter):
    return int(counter.queryText().getText(0, -1))


def play_a_round(birds, meter, kills):
    """Presses Space for each bird REACTION after it came up, R first if the gun is empty, each
    key awaited until the game has taken it; the shots fired when the dialog opens."""
    up_since = {}
    shots = 0
    end = time.monotonic() + LONGEST_ROUND
    while time.monotonic() < end:
        run_events()
        now = time.monotonic()
        for bird in birds:
            if not showing(bird):
                up_since.pop(bird, None)
                continue
            since = up_since.setdefault(bird, now)
            if since is None or now - since < REACTION or count(kills) == KILLS_PER_ROUND:
                continue
            up_since[bird] = None  # answered
            if shots_left(meter) == 0:
                key("r")
                until("R did not load the gun", lambda: shots_left(meter) > 0)
            before = shots_left(meter)
            key("space")
            until("Space did not shoot", lambda: shots_left(meter) < before or dialog_is_open())
            shots += before - shots_left(meter)
        if count(kills) == KILLS_PER_ROUND:
            until("no dialog after the tenth kill", dialog_is_open)
            return shots
        time.sleep(0.01)
    fail(f"no dialog within {LONGEST_ROUND} s")


def main():
    game = start()
    try:
        frame = frame_of(game)
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                 "^Zappling$"], capture_output=True, text=True,
                                check=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        things = list(descendants(frame))
        birds = [a for a in things if a.getRole() == pyatspi.ROLE_IMAGE and a.name == "Bird"]
        meter = next(a for a in things if a.getRole() == pyatspi.ROLE_PROGRESS_BAR)
        kills = next(a for a in things if a.getRole() == pyatspi.ROLE_TEXT and a.name == "Killed:")
        if len(birds) != 3:
            fail(f"{len(birds)} birds in the window's tree")

        shots = play_a_round(birds, meter, kills)
        if shots != KILLS_PER_ROUND:
            fail(f"the dialog came after {shots} shots: shots were wasted")
        key("Return")
        until("the dialog did not close", lambda: not dialog_is_open())

        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        key("r")
        bird = until("no bird came up after the round", lambda: next(
            (b for b in birds if showing(b)), None))
        key("p")
        shots = shots_left(meter)
        time.sleep(2)  # longer than a bird stays up
        key("1")
        key("space")
        run_events()
        if not showing(bird):
            fail("the bird that was up went while the game was paused")
        if shots == 0 or shots_left(meter) != shots:
            fail(f"a key shot while the game was paused ({shots} shots left before)")
        print("ten kills with ten shots; the pause held")
    finally:
        game.kill()
        game.wait()


main()
