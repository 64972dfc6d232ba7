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
import ctypes
import datetime
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

sys.dont_write_bytecode = True  # nothing written into the source tree
from bus_events import fail, manage_the_screen, settle, until  # noqa: E402

GAME = sys.argv[1]
SETTLE = 2.5  # seconds for Orca to have said what a step gives it to say
KILLS_PER_ROUND = 10
SHOTS_PER_LOAD = 10

# Debian 12's Orca and at-spi2 write "push button", Debian 13's "button"; Orca 43 ends a
# sentence with a full stop where Orca 48 does not always.
BUTTON = r"(push )?button"
END = r"\.?$"
INTERRUPTED = None  # what stands in the speech for Orca cutting off what it was saying


def processes_named(name):
    """The processes of this user that Orca would take for a screen reader already running."""
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/comm") as comm:
                if comm.read().strip() == name and os.stat(f"/proc/{entry}").st_uid == os.getuid():
                    found.append(int(entry))
        except (OSError, ValueError):
            pass
    return found


def children_left():
    """The processes whose parent is this one: those that the test started and has not
    waited for, and, as their subreaper, those that they left behind."""
    left = {}
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as stat:
                name, fields = stat.read().rsplit(")", 1)
        except OSError:
            continue
        state, parent = fields.split()[:2]
        if int(parent) != os.getpid():
            continue
        if state == "Z":
            os.waitpid(int(entry), os.WNOHANG)  # ended: only its status was left
        else:
            left[int(entry)] = name.split("(", 1)[1]
    return left


def end(pid):
    """Ends a process of the test's own and waits for it: asked first, then made to."""
    try:
        os.kill(pid, signal.SIGTERM)
        for _ in range(50):
            ended, _ = os.waitpid(pid, os.WNOHANG)
            if ended:
                return
            time.sleep(0.1)
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
    except (ChildProcessError, ProcessLookupError):
        pass  # already ended and waited for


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
                       "# Written line by line, to be read as Orca goes.\n"
                       "debug.debugFile.reconfigure(line_buffering=True)\n")
        return settings

    def __enter__(self):
        # What the processes started here leave behind comes to this one, to be ended with them.
        if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
            fail(f"could not take in the processes left behind: errno {ctypes.get_errno()}")
        self.start("at-spi-bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self.start_the_window_manager()
        speech_settings = self.speech_settings()
        # In the foreground, as the test's own child, to be ended with it.
        self.start("speech-dispatcher", ["speech-dispatcher", "--run-single", "--timeout", "0",
                                         "--config-dir", speech_settings])
        # speech-dispatcher 0.12 (Debian 13) opens its socket once all its modules have started:
        # an Orca started before that stays silent.
        socket = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")
        until("speech-dispatcher did not open its socket", lambda: os.path.exists(socket))
        others = processes_named("orca")
        if others:
            fail(f"no screen reader of the test's own: Orca will not start beside the Orca already "
                 f"running as this user (process {', '.join(map(str, others))}); run the test "
                 f"in a PID namespace of its own (unshare --pid --fork --mount-proc), as ctest does")
        orca = self.start("orca", ["orca", "--user-prefs", self.orca_settings(),
                                   "--debug-file", self.orca_log])

        def speaking():
            if orca.poll() is not None:
                fail(f"Orca ended before it spoke, with status {orca.returncode}: "
                     f"{self.log('orca').strip()!r}")
            return "Screen reader on" in self.orca_said()
        until("Orca did not start speaking", speaking)
        return self

    def start_the_window_manager(self):
        if not manage_the_screen(lambda: self.start("openbox", ["openbox"])):
            fail(f"openbox did not manage the screen within 20 s: {self.log('openbox').strip()!r}")

    def __exit__(self, *_):
        # One by one, the game first: Orca, losing its speech before it has ended, would start
        # speech-dispatcher again.
        for process in reversed(self.processes):
            if process.poll() is None:
                end(process.pid)
            process.wait()
        # Then what they left behind: the accessibility registry, started by the bus for the
        # first client, outlives the bus.
        left = children_left()
        for pid in left:
            end(pid)
        if left:
            print(f"ended what the test's processes left behind: {left}")

    def orca_said(self):
        return "".join(text for _, text in self.speech() if text is not INTERRUPTED)

    def speech(self):
        """(time of day, text) of everything Orca has sent to speech so far, with INTERRUPTED
        for the text where Orca cut off what it was saying. A text with line breaks goes on in
        lines that Orca indents, up to the quote before the voice."""
        if not os.path.exists(self.orca_log):
            return []
        with open(self.orca_log, errors="replace") as file:
            lines = file.read().split("\n")
        said = []
        start = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - (?:SPEECH OUTPUT: '(.*)|.*("
                           r"Interrupting presentation))$")
        closed = re.compile(r"^(.*)' ?(voice=\w+ ?)?[\[{].*$")
        for index, line in enumerate(lines):
            found = start.match(line)
            if not found:
                continue
            hours, minutes, seconds, body, interrupted = found.groups()
            when = int(hours) * 3600 + int(minutes) * 60 + float(seconds)
            if interrupted:
                said.append((when, INTERRUPTED))
                continue
            following = iter(lines[index + 1:])
            while not closed.match(body):
                body += " / " + next(following, "'{").strip()
            said.append((when, closed.match(body).group(1)))
        return said


PR_SET_CHILD_SUBREAPER = 36  # from <linux/prctl.h>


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

    def key(self, key):
        subprocess.run(["xdotool", "key", "--clearmodifiers", key], check=True)

    def click(self, x, y):
        """As a hand clicks: the pointer comes to rest, and the button is down for a tenth of a
        second. The accessibility registry looks at the buttons every 100 ms while the pointer
        rests, and may have the press that late, as for a player; a click quicker than that, it
        may never see."""
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        settle(0.2)
        subprocess.run(["xdotool", "mousedown", "1", "sleep", "0.1", "mouseup", "1"], check=True)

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
# this order, what must not be heard, whether what was heard must be whole). The game starts with
# the first. A pattern matches one thing said: "{killed}" and "{missed}" stand for the count that
# the window showed during the step; "{killed+}" and "{missed+}" for each count that the step
# reached, every one of which must be heard, and "{once}" before a pattern asks that it be heard
# only once; "{after}" before what must not be heard looks for it only after the first thing that
# must. What is heard is taken from the act's start, or from the time that it gives. Whole: from
# the first thing that must be heard on, nothing is cut off.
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
]


def expanded(pattern, during, reached):
    """The pattern for each count that it stands for: one for each count reached, where it asks
    for those; else one, for any count that the window showed."""
    for name, counts in reached.items():
        if "{" + name + "+}" in pattern:
            # None reached: a pattern that nothing matches, and so fails.
            return [pattern.replace("{" + name + "+}", str(n)) for n in counts] or ["(?!)"]
    for name, counts in during.items():
        pattern = pattern.replace("{" + name + "}", "(?:" + "|".join(map(str, counts)) + ")")
    return [pattern]


def check(step, heard, must, must_not, whole, during, reached):
    said = [text for _, text in heard if text is not INTERRUPTED]
    after = 0  # where in what was heard the next pattern is looked for
    first = None
    for wanted in must:
        once = wanted.startswith("{once}")
        for pattern in expanded(wanted.removeprefix("{once}"), during, reached):
            found = [index for index, (_, text) in enumerate(heard)
                     if text is not INTERRUPTED and re.search(pattern, text)]
            if once and len(found) > 1:
                fail(f"{step}: {pattern!r} was heard {len(found)} times in {said}")
            later = [index for index in found if index >= after]
            if not later:
                fail(f"{step}: {pattern!r} was not heard"
                     + (" after what came before it" if found else "") + f" in {said}")
            after = later[0] + 1
            first = later[0] if first is None else first
    for unwanted in must_not:
        looked_at = said
        if unwanted.startswith("{after}"):
            looked_at = [text for _, text in heard[first + 1:] if text is not INTERRUPTED]
        for pattern in expanded(unwanted.removeprefix("{after}"), during, reached):
            if any(re.search(pattern, text) for text in looked_at):
                fail(f"{step}: {pattern!r} was heard in {looked_at}")
    if whole and first is not None and INTERRUPTED in [text for _, text in heard[first:]]:
        cut = [text if text is not INTERRUPTED else "<interrupted>" for _, text in heard[first:]]
        fail(f"{step}: what was said was cut off: {cut}")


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


# The logs stay where a step failed, for a closer look.
folder = tempfile.mkdtemp(prefix="orca-hears-")
try:
    with Session(folder) as session:
        play_a_round(session)
        nothing_asked_for_what_is_gone(session)
except BaseException:
    for name in ("openbox", "speech-dispatcher", "orca", "game"):
        path = os.path.join(folder, f"{name}.log")
        if os.path.exists(path):
            with open(path, errors="replace") as log:
                print(f"--- the end of {name}.log:", *log.read().splitlines()[-10:], sep="\n")
    print(f"the logs of Orca, speech-dispatcher and the game are kept in {folder}")
    raise
shutil.rmtree(folder)
print("PASS: a round as Orca says it, each step heard as it should be")
