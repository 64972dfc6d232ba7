#!/usr/bin/python3
"""What a player who listens hears of the page: the page in a real browser, on a screen, under the
real screen reader Orca with its default settings, as tests/e2e/orca_hears.py hears the desktop
game, through the same session (tests/e2e/orca_session.py).

Plays a round to the end-of-round dialog with the game's keys alone (each bird's own key, R to
load) and answers Yes with Escape, then plays the next round to the dialog with the mouse alone (a
click on each bird that is up, a click on "Load Gun" when the gun runs low) and answers with Enter.
Each time the dialog must be heard whole, once, after the words of the tenth kill: its title, its
text, "Yes"; nothing of play while it waits; and after the answer, the new round's "Killed: 0.
Missed: 0".

Runs in an X server, a PID namespace and a D-Bus session of its own, as orca_hears.py does.

Usage: orca_hears_page.py <site> <chromium|firefox>
"""
import json
import os
import re
import subprocess
import sys
import time

import pyatspi

sys.dont_write_bytecode = True  # nothing written into the source tree
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from bus_events import settle, until  # noqa: E402
from orca_session import (BUTTON, END, INTERRUPTED, check, click, in_a_session, key,  # noqa: E402
                          now)
from browser import served  # noqa: E402

SITE, ENGINE = sys.argv[1:3]
KILLS_PER_ROUND = 10
LOW = 2  # shots left at which the player reloads
STARTUP = 90  # seconds for the browser to start and show the page, on a loaded machine too
HEARD = 30  # seconds for Orca to have said what the dialog gives it to say
QUIET = 3  # seconds without a new word after which Orca has said all it will
WINDOW = (1000, 800)  # the browser's window, at the screen's top left: the whole game unscaled

# A first start that shows nothing but the page: no welcome, no terms, no question of the default
# browser, nothing asked of the network.
FIREFOX_PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "startup.homepage_welcome_url": "",
    "startup.homepage_welcome_url.additional": "",
    "browser.aboutwelcome.enabled": False,
    "datareporting.policy.dataSubmissionEnabled": False,
    "datareporting.policy.firstRunURL": "",
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "browser.sessionstore.resume_from_crash": False,
    "browser.translations.automaticallyPopup": False,
    "app.normandy.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "extensions.update.enabled": False,
    "app.update.auto": False,
}


def chromium(profile, url):
    # Without the sandbox, which refuses to run as root, and without the bar that would say so
    # over the page; with its accessibility on from the start, as a screen reader asks.
    return ["chromium", f"--user-data-dir={profile}", "--no-first-run", "--no-default-browser-check",
            "--password-store=basic", "--force-renderer-accessibility", "--no-sandbox",
            "--test-type", "--disable-gpu", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-features=Translate",
            "--window-position=0,0", "--window-size={},{}".format(*WINDOW), "--lang=en-US", url]


def firefox(profile, url):
    with open(os.path.join(profile, "user.js"), "w") as file:
        for name, value in {**FIREFOX_PREFERENCES, "intl.accept_languages": "en-US, en"}.items():
            file.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
    return ["firefox-esr", "--new-instance", "--no-remote", "--profile", profile,
            "--width", str(WINDOW[0]), "--height", str(WINDOW[1]), url]


BROWSERS = {"chromium": (chromium, "chromium"), "firefox": (firefox, "firefox")}


def offered(root):
    """Everything below root in the browser's tree; what went as it was asked for is passed by."""
    for child in root:
        if child is not None:
            yield child
            yield from offered(child)


class Page:
    """The page as a player meets it: the mouse and keys through xdotool, what is on the screen
    through AT-SPI."""

    def __init__(self, session, url):
        make_command, self.app_name = BROWSERS[ENGINE]
        profile = os.path.join(session.folder, "profile")
        os.makedirs(profile)
        session.start("browser", make_command(profile, url), GNOME_ACCESSIBILITY="1",
                      ACCESSIBILITY_ENABLED="1", MOZ_CRASHREPORTER_DISABLE="1")
        self.document = until("the page was not offered to the screen reader", self.find_document,
                              STARTUP)
        until("the game did not take the page over", self.load_gun, STARTUP)
        activated = lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^Zappling", "windowactivate",
             "--sync"], capture_output=True).returncode == 0
        until("the window manager did not make the browser's window active", activated)

    def find_document(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and self.app_name in (app.name or "").lower():
                for found in offered(app):
                    if found.getRole() == pyatspi.ROLE_DOCUMENT_WEB and found.name == "Zappling":
                        return found
        return None

    def find(self, role, name):
        return next((found for found in offered(self.document)
                     if found.getRole() == role and found.name == name), None)

    def load_gun(self):
        return self.find(pyatspi.ROLE_PUSH_BUTTON, "Load Gun")

    def dialog(self):
        return next((found for found in offered(self.document)
                     if found.getRole() in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT)
                     and found.getState().contains(pyatspi.STATE_SHOWING)), None)

    def count(self, name):
        """A counter's count; None while the dialog takes the rest of the page away."""
        counter = self.find(pyatspi.ROLE_ENTRY, name)
        text = counter and counter.queryText().getText(0, -1)
        return int(text) if text else None

    def shots_left(self):
        meter = next(found for found in offered(self.document)
                     if found.getRole() == pyatspi.ROLE_PROGRESS_BAR)
        return int(meter.queryValue().currentValue)

    def birds_up(self):
        """The birds that are up, each with its middle; one that went as it was asked for has no
        box any more."""
        birds = [bird for bird in offered(self.document)
                 if bird.getRole() == pyatspi.ROLE_IMAGE and bird.name == "Bird"
                 and bird.getState().contains(pyatspi.STATE_SHOWING)]
        return [(bird, self.middle(bird)) for bird in birds if self.middle(bird)]

    def middle(self, accessible):
        """The middle of what the screen shows of it; None where it shows nothing."""
        box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (box.width > 0 and box.height > 0 and
                (box.x + box.width // 2, box.y + box.height // 2))


def the_bird_clicked(page, bird, middle):
    """Where it was a moment ago: a bird that has gone by then leaves a shot at the field."""
    click(*middle)


def load_gun_clicked(page):
    click(*page.middle(page.load_gun()))


def the_birds_key(page, bird, _):
    """The key that the bird names as its own (aria-keyshortcuts): "1", "2", ..."""
    shortcuts = dict(attribute.split(":", 1) for attribute in bird.getAttributes())
    key(shortcuts["keyshortcuts"].split()[0])


def r_pressed(page):
    key("r")


def play_to_the_dialog(page, shoot, load):
    """Ten kills, each of a bird that is up, loading first when the gun runs low; the shot that
    kills the tenth opens the dialog. Gives the time of that shot."""
    while True:
        if page.shots_left() <= LOW:
            shots = page.shots_left()
            load(page)
            until("the gun was not loaded", lambda: page.shots_left() > shots)
        bird, middle = until("no bird came up", page.birds_up)[0]
        shots = page.shots_left()
        shot = now()
        shoot(page, bird, middle)
        until("the shot did not land", lambda: page.shots_left() < shots)
        # None once the dialog has taken the page behind it away
        if page.count("Killed:") in (KILLS_PER_ROUND, None):
            until("the tenth kill opened no dialog", page.dialog)
            return shot


def said_since(session, began):
    return [(when, text) for when, text in session.speech() if when >= began]


def heard(session, began, last, quiet):
    """What Orca said from began on, once it has said the pattern last (or the time for that is
    up) and then nothing new for quiet seconds (or the time for that is up)."""
    deadline = time.monotonic() + HEARD
    while time.monotonic() < deadline and not any(
            text is not INTERRUPTED and re.search(last, text)
            for _, text in said_since(session, began)):
        settle(0.2)
    deadline = time.monotonic() + HEARD
    while True:
        said = said_since(session, began)
        settle(quiet)
        if said_since(session, began) == said or time.monotonic() > deadline:
            return said_since(session, began)


def shown(step, said):
    print(f"{step}:", [text if text is not INTERRUPTED else "<interrupted>" for _, text in said])


YES = r"^Yes " + BUTTON + END
TITLE = r"\bCongratulations\b"
TEXT = (r"\bHerzlichen Glückwunsch, Sie haben es geschafft\.[\s/]+Ihre Highscore beträgt "
        r"10-\d+ =\s+-?\d+[\s/]+Wollen Sie noch ein Spiel\?")
# Debian 12's Orca names the dialog's role after its title, Debian 13's says the title alone.
ROLE = r"( dialog\.?)?"
# The words of the tenth kill, then the dialog as the focus enters it, heard whole: its title
# and its text, then Yes; nothing of play after the kill.
DIALOG = [r"{once}\bKilled: 10" + END, r"{once}^Congratulations" + ROLE + " " + TEXT + "$",
          "{once}" + YES]
NO_PLAY_AFTER = ["{after}" + words for words in (r"Killed:", r"Missed:", r"Ammunition")]
NEW_ROUND = r"^Killed: 0\. Missed: 0" + END


# (what the player does, how a bird is shot, how the gun is loaded, the key that answers)
ROUNDS = [
    ("a round with the game's keys", the_birds_key, r_pressed, "Escape"),
    ("a round with the mouse", the_bird_clicked, load_gun_clicked, "Return"),
]


# The keys changed by ear: (the key, what is said of it) in turn; each action that waits is said,
# and a key refused.
KEYS_CHANGED = [
    ("k", r"^Changing the keys: press each one's new key, its own to keep it, Escape to end\. "
          r"Key that shoots the first bird: now 1" + END),
    ("p", r"^P already pauses the game and plays on" + END),
    ("1", r"^Key that shoots the second bird: now 2" + END),
    ("Escape", r"^Keys set: H says them" + END),
]


def play(session):
    with served(SITE) as url:
        page = Page(session, url)
        for name, shoot, load, answer in ROUNDS:
            step = f"{name}, the dialog"
            said = heard(session, play_to_the_dialog(page, shoot, load), YES, QUIET)
            shown(step, said)
            check(step, said, DIALOG, NO_PLAY_AFTER, True, {}, {})
            # Neither the title nor the text said again, in an utterance of its own.
            for once in (TITLE, TEXT):
                check(step, said, ["{once}" + once], [], False, {}, {})
            step = f"{name}, {answer} for Yes"
            answered = now()
            key(answer)
            until("the answer did not close the dialog", lambda: not page.dialog())
            said = heard(session, answered, NEW_ROUND, 0.5)
            shown(step, said)
            check(step, said, ["{once}" + NEW_ROUND], [], False, {}, {})
        for pressed, words in KEYS_CHANGED:
            step = f"the keys changed, {pressed}"
            began = now()
            key(pressed)
            said = heard(session, began, words, 0.5)
            shown(step, said)
            check(step, said, ["{once}" + words], [], False, {}, {})


in_a_session(f"orca-hears-{ENGINE}-", play, ("openbox", "speech-dispatcher", "orca", "browser"))
print(f"PASS: the dialog heard whole in {ENGINE}, after a round played with keys and one with the "
      "mouse, and the keys changed by ear")
