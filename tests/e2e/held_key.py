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

sys.dont_write_bytecode = True  # nothing written into the source tree
from bus_events import fail, settle, until  # noqa: E402
from game_window import GameWindow, start_the_game, start_the_window_manager, xdotool  # noqa: E402

GAME = sys.argv[1]
HOLDS = 3
HELD_FOR = 1.0  # seconds: the X server repeats a key after 660 ms, 25 times a second


def main():
    busy = [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(os.cpu_count())]
    openbox = start_the_window_manager()
    game = start_the_game(GAME)
    try:
        window = GameWindow(game)
        shots_left = window.shots_left
        for hold in range(HOLDS):
            xdotool("key", "r")
            until("R did not load the gun", lambda: shots_left() >= 10)
            full = shots_left()
            # The key held, then a tap of it: by the time the tap's shot has landed, every repeat
            # of the held key before it has come to the game.
            xdotool("keydown", "1", "sleep", str(HELD_FOR), "keyup", "1", "key", "1")
            until("the tap after the held key did not shoot",
                  lambda: shots_left() <= full - 2)
            settle(0.3)
            spent = full - shots_left()
            if spent != 2:
                fail(f"hold {hold + 1}: {spent - 1} shots for a key held {HELD_FOR} s")
        print(f"{HOLDS} keys held for {HELD_FOR} s, one shot each, with every core busy")
    finally:
        for process in [game, openbox, *busy]:
            process.kill()
            process.wait()


main()
