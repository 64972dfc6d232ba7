#!/usr/bin/python3
"""What a player who listens hears: the real game under the real screen reader, Debian's Orca,
speaking through speech-dispatcher and espeak-ng into libao's null driver, so that no sound card
is needed. What Orca says is read back from its own debug log (its "SPEECH OUTPUT" lines) and held
against a table of steps, each with what must be heard, in that order, and what must not.

Runs in an X server, a PID namespace and a D-Bus session of its own (xvfb-run, unshare,
dbus-run-session): Orca will not start while it sees another Orca process of the same user, and
when the namespace's first process ends, the kernel ends whatever is left in it. Starts the
accessibility bus, a window manager (openbox), speech-dispatcher and Orca there, each with its
settings and logs in a folder of its own, and plays a round: Tab through the controls, a shot,
the gun shot empty, a reload, a kill, a miss, a last shot that kills, the tenth kill's dialog
(Tab and Shift+Tab in it), Enter for Yes; then the player's keys: the pace, a pause, the
one-switch assist and the list of the keys.

Orca runs with its default settings, as a player has them: Orca 43 cuts off what is being said
at a mouse press and takes the window under the pointer for the active one. Its one
customisation writes its debug log line by line, to be read as it goes. Where a step ends with
no key or press after the one that made the words, nothing may cut them off (Orca's
"Interrupting presentation"): they are heard whole.

Every process that the test starts is ended, passed or failed, and so is every process that
they leave behind: those come to the test (it is their subreaper), to be ended with the rest.

Usage: orca_hears.py <zappling>
"""
import re
import subprocess
import sys

import pyatspi

sys.dont_write_bytecode = True  # nothing written into the source tree
from bus_events import fail, settle, until  # noqa: E402
from orca_session import (BUTTON, END, INTERRUPTED, check, click, in_a_session, key,  # noqa: E402
                          now)

GAME = sys.argv[1]
SETTLE = 2.5  # seconds for Orca to have said what a step gives it to say
KILLS_PER_ROUND = 10
SHOTS_PER_LOAD = 10


class Round:
    """The game played as a player plays it: keys and presses through xdotool, what is on the
    screen through AT-SPI."""

    def __init__(self, session):
        self.game = session.start("game", [GAME], QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                                  QT_QPA_PLATFORM="xcb")
        self.frame = until("the game window did not come", self.window)
        # As the window manager has it active, once it manages the window.
        activated = lambda: subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Zappling$",
             "windowactivate", "--sync"], capture_output=True).returncode == 0
        until("the window manager did not make the game's window active", activated)

    def window(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.game.pid:
                for window in app:
                    if window.getRole() == pyatspi.ROLE_FRAME and window.name == "Zappling":
                        return window
        return None

    def dialog(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.game.pid:
                for window in app:
                    if (window.getRole() == pyatspi.ROLE_ALERT
                            and window.getState().contains(pyatspi.STATE_SHOWING)):
                        return window
        return None

    def offered(self):
        def walk(accessible):
            for child in accessible:
                if child is not None:  # else gone as it was asked for: a notice said long ago
                    yield child
                    yield from walk(child)
        return list(walk(self.frame))

    def count(self, name):
        field = next(a for a in self.offered()
                     if a.getRole() == pyatspi.ROLE_TEXT and a.name == name)
        return int(field.queryText().getText(0, -1))

    def counts(self):
        return {"killed": self.count("Killed:"), "missed": self.count("Missed:")}

    def shots_left(self):
        meter = next(a for a in self.offered() if a.getRole() == pyatspi.ROLE_PROGRESS_BAR)
        return int(meter.queryValue().currentValue)

    key = staticmethod(key)
    click = staticmethod(click)

    def shoot_the_field(self):
        """A shot where no bird can be: the field's far corner. It lands: one shot fewer."""
        shots = self.shots_left()
        extents = self.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.click(extents.x + extents.width - 10, extents.y + extents.height - 10)
        until(f"a shot at the field left {self.shots_left()} of {shots} shots",
              lambda: self.shots_left() == max(shots - 1, 0), 2)

    def bird_up(self):
        for picture in self.offered():
            if (picture.getRole() == pyatspi.ROLE_IMAGE and picture.name == "Bird"
                    and picture.getState().contains(pyatspi.STATE_SHOWING)):
                return picture.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return None

    def shoot_a_bird(self):
        """One shot at a bird that is up; once it has landed, whether it killed. (A kill that came
        after the answer would be heard in the next try's step.)"""
        kills = self.count("Killed:")
        shots = self.shots_left()
        bird = until("no bird came up", self.bird_up, 15)
        self.click(bird.x + bird.width // 2, bird.y + bird.height // 2)
        until("the shot at a bird did not land", lambda: self.shots_left() == shots - 1, 2)
        return self.count("Killed:") != kills

    def kill(self):
        """A bird shot as it is up, reloading first when the gun runs low; again if the bird had
        gone by the time the press came."""
        for _ in range(10):
            if self.shots_left() <= 2:
                self.reload()
            if self.shoot_a_bird():
                return
        fail("no bird could be shot")

    def focused(self):
        return [a.name for a in self.offered() if a.getState().contains(pyatspi.STATE_FOCUSED)]

    def focus(self, name):
        for _ in range(6):
            if name in self.focused():
                return
            self.key("Tab")
            settle(0.3)
        fail(f"Tab did not reach {name}")

    def reload(self):
        self.focus("Load Gun")
        self.key("space")
        until("Load Gun did not reload", lambda: self.shots_left() >= SHOTS_PER_LOAD, 2)


# The steps of a round: (what the player does, what comes first, the act, what must be heard in
# this order, what must not be heard, whether what was heard must be whole), in check's patterns.
# The game starts with the first. What is heard is taken from the act's start, or from the time
# that it gives.
def counter(name):
    return r"^" + name + r" read only text" + END


NO_SELECTION_ECHO = [r"selected"]  # "2 selected", "Text unselected"
NO_PERCENTAGE = [r"percent"]
NO_PLAY = [r"Killed:", r"Missed:", r"Ammunition", r"Load Gun"]
NO_PLAY_AFTER = ["{after}" + words for words in NO_PLAY]


def tab(play):
    play.key("Tab")


def tab_twice(play):
    play.key("Tab")
    settle(0.8)
    play.key("Tab")


def shift_tab_twice(play):
    play.key("shift+Tab")
    settle(0.8)
    play.key("shift+Tab")


def shoot_the_gun_empty(play):
    for _ in range(SHOTS_PER_LOAD):
        if play.shots_left() == 0:
            return
        play.shoot_the_field()
    fail(f"the gun was not empty after {SHOTS_PER_LOAD} shots: {play.shots_left()} left")


def wait_for_a_miss(play):
    misses = play.count("Missed:")
    until("no bird got away", lambda: play.count("Missed:") != misses, 15)


def the_last_shot_kills(play):
    """A bird shot with the gun's last shot, tried again (from a full gun) while the last shot
    misses. What is heard is taken from the shot that killed."""
    for _ in range(10):
        if play.shots_left() == 0:
            play.reload()
        while play.shots_left() > 1:
            play.shoot_the_field()
        settle(1.0)  # Orca done with the field's shots
        shot = now()
        if play.shoot_a_bird():
            return shot
    fail("no bird could be shot with the last shot")


def kill_all_but_one(play):
    while play.count("Killed:") < KILLS_PER_ROUND - 1:
        play.kill()
    settle(SETTLE)


def the_tenth_kill(play):
    """The kill that opens the dialog, and the dialog left waiting until a bird has got away
    behind it: play goes on there, unsaid."""
    play.kill()
    until("the tenth kill opened no dialog", play.dialog)
    misses = play.count("Missed:")
    until("no bird got away while the dialog waited", lambda: play.count("Missed:") != misses, 20)


STEPS = [
    ("the game starts", None, None,
     [r"^Zappling frame" + END, "{once}" + counter("Killed:"), r"{once}^{killed}" + END],
     NO_SELECTION_ECHO + NO_PERCENTAGE, False),
    ("Tab to the miss count", None, tab,
     ["{once}" + counter("Missed:"), r"^{missed}" + END], NO_SELECTION_ECHO, False),
    ("Tab past Load Gun to the kill count", None, tab_twice,
     [r"^Load Gun " + BUTTON + END, "{once}" + counter("Killed:"), r"^{killed}" + END],
     NO_SELECTION_ECHO, False),
    ("Shift+Tab back past Load Gun to the miss count", None, shift_tab_twice,
     ["{once}" + counter("Missed:"), r"^{missed}" + END], NO_SELECTION_ECHO, False),
    ("a shot at the field", None, Round.shoot_the_field, [],
     NO_PERCENTAGE + [r"Ammunition", r"shots? left"], False),
    ("the gun shot empty", None, shoot_the_gun_empty, [r"{once}^Ammunition: empty" + END],
     NO_PERCENTAGE, True),
    ("a reload", lambda play: play.focus("Load Gun"), lambda play: play.key("space"),
     [r"{once}^Ammunition: 10 shots left" + END], NO_PERCENTAGE, True),
    ("a kill", None, Round.kill, [r"{once}\bKilled: {killed+}\b"], NO_PERCENTAGE, True),
    ("a miss", None, wait_for_a_miss, [r"{once}\bMissed: {missed+}\b"], NO_PERCENTAGE, True),
    ("the last shot kills", None, the_last_shot_kills,
     [r"{once}^Ammunition: empty\. Killed: {killed+}" + END], NO_PERCENTAGE, True),
    # Said whole: the kill that opened the dialog, then the dialog; nothing of play after them.
    ("the tenth kill and its dialog", kill_all_but_one, the_tenth_kill,
     [r"{once}\bKilled: 10" + END, r"{once}^alert Congratulations" + END,
      r"{once}^Herzlichen Glückwunsch, Sie haben es geschafft\. / Ihre Highscore beträgt "
      r"10-\d+ = -?\d+ / Wollen Sie noch ein Spiel\?$",
      r"{once}^Yes " + BUTTON + END],
     NO_PERCENTAGE + NO_PLAY_AFTER, True),
    ("Tab in the dialog", None, tab, [r"{once}^No " + BUTTON + END], NO_PLAY, False),
    ("Shift+Tab in the dialog", None, lambda play: play.key("shift+Tab"),
     [r"{once}^Yes " + BUTTON + END], NO_PLAY, False),
    ("Enter for Yes", None, lambda play: play.key("Return"),
     [r"{once}^Killed: 0\. Missed: 0" + END], [], False),
    # The player's own keys, wherever the focus is in the window.
    ("Plus: a slower pace", None, lambda play: play.key("plus"),
     [r"{once}^Pace 2: a bird stays up 2 seconds" + END], [], True),
    ("Minus: the pace back", None, lambda play: play.key("minus"),
     [r"{once}^Pace 1: a bird stays up 1 second" + END], [], True),
    # A bird may get away while the key is on its way, and be told before the pause.
    ("P: a pause", None, lambda play: play.key("p"), [r"{once}^Paused" + END],
     NO_PLAY_AFTER, True),
    ("P: play on", None, lambda play: play.key("p"), [r"{once}^Playing on" + END], [], True),
    ("O: the one-switch assist", None, lambda play: play.key("o"),
     [r"{once}^One switch on: Space loads the empty gun, or shoots the bird up longest" + END],
     [], True),
    ("O: the assist off", None, lambda play: play.key("o"), [r"{once}^One switch off" + END],
     [], True),
    ("S: the sound off", None, lambda play: play.key("s"), [r"{once}^Sound off" + END], [], True),
    ("S: the sound on", None, lambda play: play.key("s"), [r"{once}^Sound on" + END], [], True),
    ("M: mono", None, lambda play: play.key("m"),
     [r"{once}^Mono: both ears hear the same, a bird's height by its pitch" + END], [], True),
    ("M: stereo", None, lambda play: play.key("m"),
     [r"{once}^Stereo: each bird heard where it is" + END], [], True),
    ("H: the keys", None, lambda play: play.key("h"),
     [r"{once}^Keys: 1 shoots the first bird\. 2 shoots the second bird"], [], False),
    # The keys changed by ear: each action that waits is said, and what is refused.
    ("K: the keys changed", None, lambda play: play.key("k"),
     [r"{once}^Changing the keys: press each one's new key, its own to keep it, Escape to end\. "
      r"Key that shoots the first bird: now 1" + END], NO_PLAY_AFTER, True),
    ("P: a key that another has", None, lambda play: play.key("p"),
     [r"{once}^P already pauses the game and plays on" + END], NO_PLAY, True),
    ("1: the first bird's own key kept", None, lambda play: play.key("1"),
     [r"{once}^Key that shoots the second bird: now 2" + END], NO_PLAY, True),
    ("Escape: the keys set", None, lambda play: play.key("Escape"),
     [r"{once}^Keys set: H says them" + END], [], True),
]


def play_a_round(session):
    play = None
    for step, ready, act, must, must_not, whole in STEPS:
        if ready:
            ready(play)
        began = now()
        if act:
            before = play.counts()
            began = act(play) or began
        else:
            play = Round(session)
            before = {"killed": 0, "missed": 0}
        settle(SETTLE)
        after = play.counts()
        settle(0.5)  # the last count said
        heard = [(time_said, text) for time_said, text in session.speech() if time_said >= began]
        print(f"{step} (the focus on {play.focused()}):",
              [text if text is not INTERRUPTED else "<interrupted>" for _, text in heard])
        during = {name: range(before[name], after[name] + 1) for name in before}
        reached = {name: range(before[name] + 1, after[name] + 1) for name in before}
        check(step, heard, must, must_not, whole, during, reached)


def nothing_asked_for_what_is_gone(session):
    """Once the dialog has closed, neither Orca nor the game meets an object that no longer
    exists: the game's window keeps its tree true."""
    asked = re.findall(r".*(?:No such object path|Could not find accessible).*",
                       session.log("orca") + open(session.orca_log).read() + session.log("game"))
    if asked:
        fail(f"objects that are gone were asked for: {asked[:3]}")


def play_and_check(session):
    play_a_round(session)
    nothing_asked_for_what_is_gone(session)


in_a_session("orca-hears-", play_and_check, ("openbox", "speech-dispatcher", "orca", "game"))
print("PASS: a round as Orca says it, each step heard as it should be")
