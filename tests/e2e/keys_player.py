#!/usr/bin/python3
"""A player who uses only keys, on the real window: sees the birds come up as a screen reader
does (AT-SPI), answers each 400 ms after it came up with Space (the bird up longest), loads the
gun with R when it reads empty, and must have the round's dialog after ten shots: ten kills, not
one shot wasted. Then the pause: P holds a bird that is up, and the keys that shoot do nothing,
not even a while later; P again plays on: that bird goes, and a bird comes up. Last, under a
window manager that gives the keyboard to the window pressed: with the keyboard in another
window, a press on the field brings the game's keys back.

Run in an X server and a D-Bus session of its own (xvfb-run, dbus-run-session); keys are typed
with xdotool into the game's window, which has the keyboard. The game plays without sound.

Usage: keys_player.py <zappling>
"""
import os
import subprocess
import sys
import tempfile
import time

import pyatspi

sys.dont_write_bytecode = True  # nothing written into the source tree
from bus_events import (check_told_no_sound, descendants, fail, frame_of,  # noqa: E402
                        game_environment, manage_the_screen, run_events, stays, until)

GAME = sys.argv[1]
REACTION = 0.4  # seconds from a bird coming up to the key
KILLS_PER_ROUND = 10
LONGEST_ROUND = 120  # seconds: a round takes about 15


def start(errors):
    return subprocess.Popen([GAME], env=game_environment(), stderr=errors)


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def focused():
    return subprocess.run(["xdotool", "getwindowfocus"], capture_output=True,
                          text=True).stdout.strip()


def comes_up(birds):
    """A check that gives a bird once it shows, having been seen hidden."""
    hidden = set()

    def came():
        for bird in birds:
            if not showing(bird):
                hidden.add(bird)
            elif bird in hidden:
                return bird
        return None
    return came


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


def pause_and_play_on(birds, meter):
    """P holds the bird that is up, and no key shoots meanwhile; P again, and the clock goes on."""
    before = shots_left(meter)
    key("r")  # the round may have emptied the gun
    until("R did not load the gun", lambda: shots_left(meter) > before)
    bird = until("no bird came up after the round", lambda: next(
        (b for b in birds if showing(b)), None))
    key("p")
    shots = shots_left(meter)
    time.sleep(2)  # longer than a bird stays up
    key("1")
    key("space")
    stays(f"a key shot while the game was paused, or the bird that was up went ({shots} shots "
          "left before)", lambda: showing(bird) and shots_left(meter) == shots, 1)
    key("p")
    until("the bird held by the pause did not go once the game played on",
          lambda: not showing(bird))
    until("no bird came up once the game played on", comes_up(birds))


def a_press_brings_the_keyboard_back(window, meter):
    """With the keyboard in another window, a press on the field is a shot and gives the game the
    keyboard, where a window manager gives it to the window pressed: R loads the gun."""
    with tempfile.TemporaryDirectory() as home:
        openbox = manage_the_screen(lambda: subprocess.Popen(
            ["openbox"], env=dict(os.environ, HOME=home), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL))
        if not openbox:
            fail("openbox did not manage the screen within 20 s")
        helpers = [openbox]
        try:
            helpers.append(subprocess.Popen(["xmessage", "-geometry", "-0-0", "elsewhere"]))
            other = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class",
                                    "^Xmessage$"], capture_output=True, text=True,
                                   check=True).stdout.split()[0]
            until("the other window did not take the keyboard", lambda: focused() == other)
            before = shots_left(meter)
            subprocess.run(["xdotool", "mousemove", "--window", window, "590", "410", "click",
                            "1"], check=True)
            until("the press on the field was no shot", lambda: shots_left(meter) < before)
            until("the press on the field did not give the game the keyboard",
                  lambda: focused() == window)
            key("r")
            until("R after the press did not load the gun", lambda: shots_left(meter) >= before)
        finally:
            for helper in reversed(helpers):
                helper.kill()
                helper.wait()


def main():
    errors = tempfile.TemporaryFile()
    game = start(errors)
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
        pause_and_play_on(birds, meter)
        a_press_brings_the_keyboard_back(window, meter)
        check_told_no_sound(errors)
        print("ten kills with ten shots; the pause held, and the game played on after it; a "
              "press on the field brought the keys back")
    finally:
        game.kill()
        game.wait()


main()
