#!/usr/bin/python3
"""What a player who listens hears: the real game under the real screen reader, Debian's Orca,
speaking through speech-dispatcher and espeak-ng into libao's null driver, so that no sound card
is needed. What Orca says is read back from its own debug log (its "SPEECH OUTPUT" lines) and held
against a table of steps, each with what must be heard and what must not.

Runs in an X server and a D-Bus session of its own (xvfb-run, dbus-run-session); starts the
accessibility bus, a window manager (openbox), speech-dispatcher and Orca there, each with its
settings and logs in a folder of its own, and plays a round: Tab through the controls, a shot,
the gun shot empty, a reload, a kill, a miss, the tenth kill's dialog, Yes.

Orca's own ways with a mouse press are switched off in its settings (orca-customizations.py):
a press cuts off what is being said, and the window under the pointer is taken for the active
one without a word, which races the dialog that the tenth kill's press opens. Its key echo
("tab", "space") stays; nothing here asks about it. Its debug log is written line by line, to be
read as it goes.

Usage: orca_hears.py <zappling>
"""
import datetime
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

import pyatspi

sys.dont_write_bytecode = True  # nothing written into the source tree
from bus_events import fail, settle, until  # noqa: E402

GAME = sys.argv[1]
SETTLE = 2.5  # seconds for Orca to have said what a step gives it to say
KILLS_PER_ROUND = 10

# Debian 12's Orca and at-spi2 write "push button", Debian 13's "button"; Orca 43 ends a
# sentence with a full stop where Orca 48 does not always.
BUTTON = r"(push )?button"
END = r"\.?$"


class Session:
    """The accessibility bus, a window manager, speech and Orca, in a folder of their own."""

    def __init__(self, folder):
        self.folder = folder
        self.processes = []
        self.orca_log = os.path.join(folder, "orca-debug.log")
        home = os.path.join(folder, "home")
        runtime = os.path.join(folder, "runtime")
        for path in (home, runtime):
            os.makedirs(path, mode=0o700)
        os.environ.update(HOME=home, XDG_RUNTIME_DIR=runtime,
                          XDG_CONFIG_HOME=os.path.join(home, ".config"),
                          XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                          XDG_CACHE_HOME=os.path.join(home, ".cache"))
        for variable in ("SPEECHD_ADDRESS", "QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
            os.environ.pop(variable, None)

    def start(self, name, command, **settings):
        log = open(os.path.join(self.folder, f"{name}.log"), "w")
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=log,
                                   stderr=subprocess.STDOUT, env=dict(os.environ, **settings))
        self.processes.append(process)
        return process

    def log(self, name):
        with open(os.path.join(self.folder, f"{name}.log"), errors="replace") as file:
            return file.read()

    def speech_settings(self):
        """speech-dispatcher with espeak-ng, its sound to libao's null driver."""
        settings = os.path.join(self.folder, "speech-dispatcher")
        shutil.copytree("/etc/speech-dispatcher", settings)
        with open(os.path.join(settings, "speechd.conf"), "a") as file:
            file.write('\nAudioOutputMethod "libao"\n'
                       'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                       'DefaultModule espeak-ng\n')
        with open(os.path.join(os.environ["HOME"], ".libao"), "w") as file:
            file.write("default_driver=null\n")
        return settings

    def orca_settings(self):
        settings = os.path.join(self.folder, "orca")
        os.makedirs(settings)
        with open(os.path.join(settings, "orca-customizations.py"), "w") as file:
            file.write("import orca.debug as debug\n"
                       "import orca.scripts.default as default\n"
                       "# Written line by line, to be read as Orca goes.\n"
                       "debug.debugFile.reconfigure(line_buffering=True)\n"
                       "for name in ('onMouseButton', 'on_mouse_button'):  # Orca 43, Orca 48\n"
                       "    if hasattr(default.Script, name):\n"
                       "        setattr(default.Script, name, lambda self, event: None)\n")
        return settings

    def __enter__(self):
        self.start("at-spi-bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self.start("openbox", ["openbox"])
        speech_settings = self.speech_settings()
        self.start("speech-dispatcher", ["speech-dispatcher", "--spawn", "--timeout", "0",
                                         "--config-dir", speech_settings])
        # speech-dispatcher 0.12 (Debian 13) opens its socket once all its modules have started:
        # an Orca started before that stays silent.
        socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        until("speech-dispatcher did not open its socket", lambda: os.path.exists(socket))
        self.start("orca", ["orca", "--user-prefs", self.orca_settings(),
                            "--debug-file", self.orca_log])
        until("Orca did not start speaking", lambda: "Screen reader on" in self.orca_said())
        return self

    def __exit__(self, *_):
        for process in reversed(self.processes):
            process.send_signal(signal.SIGTERM)
        for process in reversed(self.processes):
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def orca_said(self):
        return "".join(text for _, text in self.speech())

    def speech(self):
        """(time of day, text) of everything Orca has sent to speech so far. A text with line
        breaks goes on in lines that Orca indents, up to the quote before the voice."""
        if not os.path.exists(self.orca_log):
            return []
        with open(self.orca_log, errors="replace") as file:
            lines = file.read().split("\n")
        said = []
        start = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*)$")
        closed = re.compile(r"^(.*)' ?(voice=\w+ ?)?[\[{].*$")
        for index, line in enumerate(lines):
            found = start.match(line)
            if not found:
                continue
            hours, minutes, seconds, body = found.groups()
            following = iter(lines[index + 1:])
            while not closed.match(body):
                body += " / " + next(following, "'{").strip()
            said.append((int(hours) * 3600 + int(minutes) * 60 + float(seconds),
                         closed.match(body).group(1)))
        return said


def now():
    clock = datetime.datetime.now()
    return clock.hour * 3600 + clock.minute * 60 + clock.second + clock.microsecond / 1e6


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

    def offered(self):
        def walk(accessible):
            for child in accessible:
                yield child
                yield from walk(child)
        return list(walk(self.frame))

    def count(self, name):
        field = next(a for a in self.offered()
                     if a.getRole() == pyatspi.ROLE_TEXT and a.name == name)
        return field.queryText().getText(0, -1)

    def shots_left(self):
        meter = next(a for a in self.offered() if a.getRole() == pyatspi.ROLE_PROGRESS_BAR)
        return int(meter.queryValue().currentValue)

    def key(self, key):
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)

    def shoot_the_field(self):
        """A shot where no bird can be: the field's far corner."""
        extents = self.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.click(extents.x + extents.width - 10, extents.y + extents.height - 10)

    def bird_up(self):
        for picture in self.offered():
            if (picture.getRole() == pyatspi.ROLE_IMAGE and picture.name == "Bird"
                    and picture.getState().contains(pyatspi.STATE_SHOWING)):
                return picture.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return None

    def kill(self):
        """A bird shot as it is up, reloading first when the gun runs low; again if the bird had
        gone by the time the press came."""
        kills = self.count("Killed:")
        for _ in range(10):
            if self.shots_left() <= 2:
                self.reload()
            bird = until("no bird came up", self.bird_up, 15)
            self.click(bird.x + bird.width // 2, bird.y + bird.height // 2)
            settle(0.3)
            if self.count("Killed:") != kills:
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
        until("Load Gun did not reload", lambda: self.shots_left() >= 10, 2)


# The steps of a round: (what the player does, what must be heard, what must not be heard). The
# game starts with the first; a step's `ready` comes before what is heard is taken. A pattern
# matches one thing said: "{killed}" and "{missed}" stand for the count that the window showed
# at the step (any, where it moved on meanwhile), and "{once}" before it asks that it be heard
# only once.
def counter(name):
    return r"^" + name + r" read only text" + END


NO_SELECTION_ECHO = [r"selected"]  # "2 selected", "Text unselected"
NO_PERCENTAGE = [r"percent"]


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
    while play.shots_left() > 0:
        play.shoot_the_field()
        settle(0.2)


def wait_for_a_miss(play):
    misses = play.count("Missed:")
    until("no bird got away", lambda: play.count("Missed:") != misses, 15)


def kill_all_but_one(play):
    while int(play.count("Killed:")) < KILLS_PER_ROUND - 1:
        play.kill()
    settle(SETTLE)


STEPS = [
    # step, ready, act, must be heard, must not be heard
    ("the game starts", None, None,
     [r"^Zappling frame" + END, counter("Killed:"), r"^{killed}" + END],
     NO_SELECTION_ECHO + NO_PERCENTAGE),
    ("Tab to the miss count", None, tab,
     [counter("Missed:"), r"^{missed}" + END], NO_SELECTION_ECHO),
    ("Tab past Load Gun to the kill count", None, tab_twice,
     [r"^Load Gun " + BUTTON + END, counter("Killed:"), r"^{killed}" + END], NO_SELECTION_ECHO),
    ("Shift+Tab back past Load Gun to the miss count", None, shift_tab_twice,
     [counter("Missed:"), r"^{missed}" + END], NO_SELECTION_ECHO),
    ("a shot at the field", None, Round.shoot_the_field, [],
     NO_PERCENTAGE + [r"Ammunition", r"shots? left"]),
    ("the gun shot empty", None, shoot_the_gun_empty, [r"^Ammunition: empty" + END],
     NO_PERCENTAGE),
    ("a reload", lambda play: play.focus("Load Gun"), lambda play: play.key("space"),
     [r"^Ammunition: 10 shots left" + END], NO_PERCENTAGE),
    ("a kill", None, Round.kill, [r"Killed: {killed}\b"], NO_PERCENTAGE),
    ("a miss", None, wait_for_a_miss, [r"Missed: {missed}\b"], NO_PERCENTAGE),
    ("the tenth kill and its dialog", kill_all_but_one, Round.kill,
     [r"^alert Congratulations" + END,
      r"{once}^Herzlichen Glückwunsch, Sie haben es geschafft\. / Ihre Highscore beträgt "
      r"10-\d+ = -?\d+ / Wollen Sie noch ein Spiel\?$",
      r"^Yes " + BUTTON + END],
     [r"Missed:", r"Killed:"]),
    ("Yes", None, lambda play: play.key("Return"), [r"Killed: 0\b", r"Missed: 0\b"], []),
]


def check(step, said, must, must_not, counts):
    def pattern(text):
        return re.compile(text.replace("{once}", "").format(**counts))
    for wanted in must:
        once = wanted.startswith("{once}")
        heard = [text for text in said if pattern(wanted).search(text)]
        if not heard or (once and len(heard) > 1):
            fail(f"{step}: {'once ' if once else ''}{pattern(wanted).pattern!r} was not heard "
                 f"in {said}")
    for unwanted in must_not:
        if any(pattern(unwanted).search(text) for text in said):
            fail(f"{step}: {pattern(unwanted).pattern!r} was heard in {said}")


def counts_between(before, after):
    """Each count as a pattern of the values that it took during a step."""
    return {name: "(?:" + "|".join(str(n) for n in range(int(before[name]), int(after[name]) + 1))
            + ")" for name in before}


def play_a_round(session):
    play = None
    for step, ready, act, must, must_not in STEPS:
        if ready:
            ready(play)
        began = now()
        if act:
            before = {"killed": play.count("Killed:"), "missed": play.count("Missed:")}
            act(play)
        else:
            play = Round(session)
            before = {"killed": "0", "missed": "0"}
        settle(SETTLE)
        after = {"killed": play.count("Killed:"), "missed": play.count("Missed:")}
        said = [text for time_said, text in session.speech() if time_said >= began]
        print(f"{step} (the focus on {play.focused()}): {said}")
        check(step, said, must, must_not, counts_between(before, after))


def nothing_asked_for_what_is_gone(session):
    """Once the dialog has closed, neither Orca nor the game meets an object that no longer
    exists: the game's window keeps its tree true."""
    asked = re.findall(r".*(?:No such object path|Could not find accessible).*",
                       session.log("orca") + open(session.orca_log).read() + session.log("game"))
    if asked:
        fail(f"objects that are gone were asked for: {asked[:3]}")


# The logs stay where a step failed, for a closer look.
folder = tempfile.mkdtemp(prefix="orca-hears-")
try:
    with Session(folder) as session:
        play_a_round(session)
        nothing_asked_for_what_is_gone(session)
except SystemExit:
    for name in ("openbox", "speech-dispatcher", "orca", "game"):
        with open(os.path.join(folder, f"{name}.log"), errors="replace") as log:
            print(f"--- the end of {name}.log:", *log.read().splitlines()[-10:], sep="\n")
    print(f"the logs of Orca, speech-dispatcher and the game are kept in {folder}")
    raise
shutil.rmtree(folder)
print("PASS: a round as Orca says it, each step heard as it should be")
