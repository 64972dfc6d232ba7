#!/usr/bin/python3
"""The real binary as a screen reader meets it: through AT-SPI, on a bus of its own.

Run in an X server and a D-Bus session of its own (xvfb-run, dbus-run-session), where the
accessibility bus starts on demand. Reads the game window's tree as Orca would, follows a shot to
the meter's new value and the event that tells of it, then opens the end-of-round dialog in the
round's end probe and reads it.

Usage: screen_reader.py <zappling> <round_end_probe> <Qt version>
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

GAME, PROBE, QT_VERSION = sys.argv[1:4]
# Qt says things at once, without moving the focus, from 6.8 on.
ANNOUNCES = tuple(map(int, QT_VERSION.split(".")[:2])) >= (6, 8)
WAIT = 20  # seconds for anything to appear


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def until(what, check, seconds=WAIT):
    """Runs the bus's events while waiting for check() to give something."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while GLib.MainContext.default().iteration(False):
            pass
        found = check()
        if found:
            return found
        time.sleep(0.05)
    fail(f"{what} within {seconds} s")


def start(program):
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    return subprocess.Popen([program], env=environment)


def window_of(process, role, name):
    def found():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == process.pid:
                for window in app:
                    if window.getRole() == role and window.name == name:
                        return window
        return None
    return until(f"no window of role {role} named {name}", found)


def value_of(accessible):
    if accessible.getRole() == pyatspi.ROLE_PROGRESS_BAR:
        return str(int(accessible.queryValue().currentValue))
    if accessible.getRole() == pyatspi.ROLE_TEXT:
        return accessible.queryText().getText(0, -1)
    return ""


def read(accessible):
    """(role, name, value, showing) as a screen reader gets them. The role as AT-SPI's number:
    its names change between releases ("push button" became "button")."""
    return (accessible.getRole(), accessible.name, value_of(accessible),
            accessible.getState().contains(pyatspi.STATE_SHOWING))


def press(window, x, y):
    """A left press at a point of the window's client area."""
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{window.name}$",
                    "mousemove", "--window", "%1", str(x), str(y), "click", "1"], check=True)


def check_the_game_window():
    game = start(GAME)
    try:
        frame = window_of(game, pyatspi.ROLE_FRAME, "Zappling")
        tree = [read(child) for child in frame]
        print("the window as read:", *tree, sep="\n  ")
        status_area = [
            (pyatspi.ROLE_LABEL, "Killed:", "", True),
            (pyatspi.ROLE_LABEL, "Missed:", "", True),
            (pyatspi.ROLE_TEXT, "Killed:", "0", True),
            (pyatspi.ROLE_TEXT, "Missed:", "0", True),
            (pyatspi.ROLE_PUSH_BUTTON, "Load Gun", "", True),
            (pyatspi.ROLE_PROGRESS_BAR, "Ammunition", "10", True),
        ]
        pictures = [(pyatspi.ROLE_IMAGE, name) for name in ("Bird", "Bird", "Shot bird", "Bird")]
        if tree[:6] != status_area or [t[:2] for t in tree[6:]] != pictures:
            fail(f"the window reads {tree}")
        if tree[8][3]:  # a bird may be up by now, but no bird has been shot
            fail("the marker of a shot bird is offered before any shot")

        killed = frame[2]
        labels = [t for r in killed.getRelationSet()
                  if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for t in (r.getTarget(i) for i in range(r.getNTargets()))]
        if [label.name for label in labels] != ["Killed:"]:
            fail(f"the kill count is labelled by {[label.name for label in labels]}")

        meter = frame[5]
        heard = []
        listener = lambda event: heard.append(event.source.queryValue().currentValue)
        pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-value")
        press(frame, 590, 410)  # the field's far corner: a shot that hits nothing
        until("no value change was heard after a shot", lambda: heard)
        if value_of(meter) != "9" or heard[-1] != 9:
            fail(f"after a shot the meter reads {value_of(meter)} and was heard at {heard}")
        print("a shot: the meter's value went to 9, and the change was heard")

        said = []
        pyatspi.Registry.registerEventListener(lambda event: said.append(str(event.any_data)),
                                               "object:announcement")
        for _ in range(9):
            press(frame, 590, 410)
        until("the gun did not empty", lambda: value_of(meter) == "0")
        if ANNOUNCES:
            until(f"no word of the empty gun among {said}", lambda: "Ammunition: empty" in said)
            print("the empty gun was said at once:", said)
    finally:
        game.kill()
        game.wait()


def check_the_dialog():
    probe = start(PROBE)
    try:
        frame = window_of(probe, pyatspi.ROLE_FRAME, "Zappling")
        press(frame, 400, 300)
        dialog = window_of(probe, pyatspi.ROLE_ALERT, "Congratulations")
        print("the dialog as read:", read(dialog), repr(dialog.description))
        if not dialog.description.startswith("Herzlichen Glückwunsch, Sie haben es geschafft."):
            fail(f"the dialog is described as {dialog.description!r}")
        if "Wollen Sie noch ein Spiel?" not in dialog.description:
            fail(f"the dialog's description lacks its question: {dialog.description!r}")

        def buttons(accessible):
            if accessible.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                yield accessible
            for child in accessible:
                yield from buttons(child)
        states = {b.name: b.getState().contains(pyatspi.STATE_FOCUSED) for b in buttons(dialog)}
        if states != {"&Yes": True, "&No": False} and states != {"Yes": True, "No": False}:
            fail(f"the dialog's buttons and their focus: {states}")
        print("Yes has the focus")
    finally:
        probe.kill()
        probe.wait()


check_the_game_window()
check_the_dialog()
print("PASS: the window, its counters, the meter, a shot and the dialog, as a screen reader reads them")
