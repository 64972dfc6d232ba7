"""What the tests of Orca share: the real screen reader, Debian's Orca, speaking through
speech-dispatcher and espeak-ng into libao's null driver, so that no sound card is needed, in a
session of its own; input as a player gives it; and what Orca said, read back from its own debug
log (its "SPEECH OUTPUT" lines), held against what each step must and must not make it say.

Orca runs with its default settings, as a player has them. Its one customisation writes its debug
log line by line, to be read as it goes.

Every process that a test starts is ended, passed or failed, and so is every process that they
leave behind: those come to the test (it is their subreaper), to be ended with the rest.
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

sys.dont_write_bytecode = True  # nothing written into the source tree
from bus_events import fail, manage_the_screen, settle, until  # noqa: E402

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


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)


def click(x, y):
    """As a hand clicks: the pointer comes to rest, and the button is down for a tenth of a
    second. The accessibility registry looks at the buttons every 100 ms while the pointer
    rests, and may have the press that late, as for a player; a click quicker than that, it
    may never see."""
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], check=True)
    settle(0.2)
    subprocess.run(["xdotool", "mousedown", "1", "sleep", "0.1", "mouseup", "1"], check=True)


# What a step must make Orca say, in that order, and what it must not. A pattern matches one thing
# said: "{killed}" and "{missed}" stand for the count that the window showed during the step;
# "{killed+}" and "{missed+}" for each count that the step reached, every one of which must be
# heard, and "{once}" before a pattern asks that it be heard only once; "{after}" before what must
# not be heard looks for it only after the first thing that must. Whole: from the first thing that
# must be heard on, nothing is cut off.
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




def in_a_session(prefix, play, logs):
    """Plays in a session of Orca's in a new folder, which is removed once play has passed; where
    it failed, the folder stays for a closer look, and the ends of the logs named are shown."""
    folder = tempfile.mkdtemp(prefix=prefix)
    try:
        with Session(folder) as session:
            play(session)
    except BaseException:
        for name in logs:
            path = os.path.join(folder, f"{name}.log")
            if os.path.exists(path):
                with open(path, errors="replace") as log:
                    print(f"--- the end of {name}.log:", *log.read().splitlines()[-10:], sep="\n")
        print(f"the logs of Orca, speech-dispatcher and the game are kept in {folder}")
        raise
    shutil.rmtree(folder)
