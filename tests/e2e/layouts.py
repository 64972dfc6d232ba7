#!/usr/bin/python3
"""The birds' keys by their place, whatever the keyboard's layout: the real window under openbox
on an X server set to each layout with setxkbmap, the keys typed as that layout types them
(xdotool finds each character's key). On a French keyboard the top row's first three keys,
unshifted, play a whole round: ten kills, not one shot wasted. On the others each bird's key
shoots its bird, and R loads the gun wherever the layout has it. Which bird of the window's
tree each key shoots is learnt first, on a US keyboard, where the keys type the digits.

Run in an X server and a D-Bus session of its own (xvfb-run, dbus-run-session).

Usage: layouts.py <zappling>
"""
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
from bus_events import fail, run_events, until  # noqa: E402
from game_window import (GameWindow, dialog_is_open, start_the_game,  # noqa: E402
                         start_the_window_manager, xdotool)

GAME = sys.argv[1]
REACTION = 0.4  # seconds from a bird coming up to its key
LONGEST_ROUND = 120  # seconds: a round takes about 15
# Each layout as setxkbmap names it, with what its top row's first three keys type unshifted
# (as X names the characters), and the kills it plays for.
LAYOUTS = [
    (["fr"], ["ampersand", "eacute", "quotedbl"], 10),
    (["de"], ["1", "2", "3"], 3),
    (["us", "-variant", "dvorak"], ["1", "2", "3"], 3),
]


def learn_the_birds_keys(window):
    """For each bird in the window's tree, the number (0 to 2) of the key that shoots it: each
    bird that comes up is tried with the keys not yet known, until one shoots it."""
    found = {}
    end = time.monotonic() + LONGEST_ROUND
    while len(found) < 3 and time.monotonic() < end:
        run_events()
        for bird in window.birds_up():
            for key in sorted(set(range(3)) - set(found.values())):
                if bird in found or bird not in window.birds_up():
                    break
                xdotool("key", "r", "key", str(key + 1))
                if until_or_none(lambda: bird not in window.birds_up(), 0.5):
                    found[bird] = key
        time.sleep(0.01)
    if len(found) < 3:
        fail(f"the birds' keys not learnt within {LONGEST_ROUND} s: {found}")
    return found


def until_or_none(check, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        run_events()
        if check():
            return True
        time.sleep(0.02)
    return False


def play(window, keys, keys_of, kills):
    """Answers each bird REACTION after it came up with the key at its place, and R when the gun
    is empty, until `kills` kills; the shots fired."""
    up_since = {}
    shots = 0
    end = time.monotonic() + LONGEST_ROUND
    while time.monotonic() < end and window.killed() < kills:
        run_events()
        up = window.birds_up()
        for bird in list(up_since):
            if bird not in up:
                del up_since[bird]
        for bird in up:
            since = up_since.setdefault(bird, time.monotonic())
            if since is None or time.monotonic() - since < REACTION or window.killed() >= kills:
                continue
            up_since[bird] = None  # answered
            if window.shots_left() == 0:
                xdotool("key", "r")
                until(f"R did not load the gun ({window.killed()} kills, {shots} shots)",
                      lambda: window.shots_left() > 0)
            before = window.shots_left()
            key = keys[keys_of[bird]]
            xdotool("key", key)
            until(f"{key} did not shoot",
                  lambda: window.shots_left() < before or dialog_is_open())
            shots += 1
        time.sleep(0.01)
    if window.killed() < kills:
        fail(f"{window.killed()} kills within {LONGEST_ROUND} s")
    return shots


def main():
    openbox = start_the_window_manager()
    try:
        subprocess.run(["setxkbmap", "us"], check=True)
        game = start_the_game(GAME)
        try:
            keys_of = learn_the_birds_keys(GameWindow(game))
        finally:
            game.kill()
            game.wait()
        for layout, keys, kills in LAYOUTS:
            subprocess.run(["setxkbmap", *layout], check=True)
            game = start_the_game(GAME)
            try:
                window = GameWindow(game)
                shots = play(window, keys, keys_of, kills)
                if shots != kills:
                    fail(f"{' '.join(layout)}: {shots} shots for {kills} kills")
                if kills == 10:
                    until("no dialog after the tenth kill", dialog_is_open)
                else:
                    xdotool("key", "r")
                    until(f"{' '.join(layout)}: R did not load",
                          lambda: window.shots_left() > 10 - kills)
                print(f"{' '.join(layout)}: {kills} kills with {shots} shots by the keys "
                      f"{' '.join(keys)}")
            finally:
                game.kill()
                game.wait()
    finally:
        openbox.kill()
        openbox.wait()


main()
