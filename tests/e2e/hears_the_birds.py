#!/usr/bin/python3
"""A player who only listens, on the real window: a sound server of the test's own plays the
game's sounds to nowhere, and its monitor is recorded. Only from what it hears does the player
tell which bird came up (one, two or three pulses of a tone, all from one place) and press
that bird's key, 1 to 3:
the round's dialog must come with the tenth press, ten kills and not one shot wasted. Each bird's
pulses are heard where the bird is: the share of the right channel in their sound is where the
bird shows across the room that the field leaves it, as the screen reader's view of the window
(AT-SPI) places it, for each bird that came up alone.

Run in an X server and a D-Bus session of its own (xvfb-run, dbus-run-session); keys are typed
with xdotool into the game's window.

Usage: hears_the_birds.py <zappling> <sound_server.sh>
"""
import os
import subprocess
import sys
import tempfile
import threading
import time
from array import array
from dataclasses import dataclass, field

import pyatspi

sys.dont_write_bytecode = True  # nothing written into the source tree
from bus_events import descendants, fail, frame_of, run_events, until  # noqa: E402

GAME, SOUND_SERVER = sys.argv[1:3]
KILLS_PER_ROUND = 10
LONGEST_ROUND = 120  # seconds: a round takes about 15
RATE = 48000
BLOCK = RATE // 1000  # frames in a millisecond, the step in which the sound is looked at
LOUD = 1000  # a block's root mean square, both channels together, above which it sounds
# A bird's pulses last 28 ms with 14 ms between them: measured above LOUD, past their soft edges.
PULSE_MS = range(20, 37)
GAP_MS = range(7, 22)
SOUND_ENDS_MS = 30  # this long quiet, and a sound is over
# A bird heard is placed by the one bird that came up this shortly before its sound ended: its
# pulses and the quiet after them take a quarter of a second.
ALONE = 0.5  # seconds
SHARE_OFF_BY = 0.05  # at most, from where the bird shows
# Each pulse of a bird's sound comes from where it shows, all from the same place: pulses that do
# not are two birds' sounds run together (birds that came up within a few milliseconds).
ONE_PLACE = 0.02  # at most, between the right shares of a sound's pulses
FEWEST_PLACED = 3  # of the ten birds heard: six to eight in a round, as a rule


class SoundServer:
    """The test's own server (sound_server.sh) and a recording of its monitor."""

    def __init__(self, folder):
        self.socket = os.path.join(folder, "socket")
        self.server = subprocess.Popen([SOUND_SERVER, folder])
        until("the sound server did not start", lambda: os.path.exists(self.socket))
        self.samples = array("h")  # left, right, interleaved
        self.lock = threading.Lock()
        self.recorder = subprocess.Popen(
            ["parec", "--raw", "--format=s16le", f"--rate={RATE}", "--channels=2",
             "--latency-msec=10", "--device=out.monitor"],
            stdout=subprocess.PIPE, env=dict(os.environ, PULSE_SERVER=f"unix:{self.socket}"))
        threading.Thread(target=self.record, daemon=True).start()

    def record(self):
        leftover = b""
        while chunk := os.read(self.recorder.stdout.fileno(), 4096):
            chunk = leftover + chunk
            whole = len(chunk) - len(chunk) % 4
            leftover = chunk[whole:]
            with self.lock:
                self.samples.frombytes(chunk[:whole])

    def blocks_from(self, block):
        """The loudness of each whole block recorded from this one on: (both, left, right),
        each the sum of the squares of its samples."""
        with self.lock:
            recorded = self.samples[2 * BLOCK * block:]
        for start in range(0, len(recorded) - 2 * BLOCK + 1, 2 * BLOCK):
            left = sum(s * s for s in recorded[start:start + 2 * BLOCK:2])
            right = sum(s * s for s in recorded[start + 1:start + 2 * BLOCK:2])
            yield left + right, left, right

    def stop(self):
        for process in (self.recorder, self.server):
            process.kill()
            process.wait()


@dataclass
class Heard:
    """One sound, from its first loud block to the last: its runs of loud and quiet blocks."""
    loud_ms: list = field(default_factory=list)
    quiet_ms: list = field(default_factory=list)
    loud_energy: list = field(default_factory=list)  # [left, right] of each loud run

    def pulses(self):
        """How many pulses of a bird it is: 1 to 3, or 0 when it is no bird's (another cue, or
        sounds that overlap or follow each other closely)."""
        if not all(ms in PULSE_MS for ms in self.loud_ms):
            return 0
        if not all(ms in GAP_MS for ms in self.quiet_ms):
            return 0
        shares = [share(*energy) for energy in self.loud_energy]
        if max(shares) - min(shares) > ONE_PLACE:
            return 0
        return len(self.loud_ms) if len(self.loud_ms) <= 3 else 0

    def right_share(self):
        return share(*map(sum, zip(*self.loud_energy)))


def share(left, right):
    """The right channel's share of a sound's energy."""
    return right / (left + right)


class Listener:
    """Splits the recording into sounds as they end."""

    def __init__(self, server):
        self.server = server
        self.next_block = 0
        self.sound = None
        self.quiet_ms = 0

    def sounds_ended(self):
        ended = []
        for both, left, right in self.server.blocks_from(self.next_block):
            self.next_block += 1
            loud = both > LOUD * LOUD * 2 * BLOCK
            if loud:
                self.hear(left, right)
            elif self.sound:
                self.quiet_ms += 1
                if self.quiet_ms == SOUND_ENDS_MS:
                    ended.append(self.sound)
                    self.sound = None
        return ended

    def hear(self, left, right):
        if not self.sound:
            self.sound = Heard()
        elif self.quiet_ms:
            self.sound.quiet_ms.append(self.quiet_ms)
        if self.quiet_ms or not self.sound.loud_ms:
            self.sound.loud_ms.append(0)
            self.sound.loud_energy.append([0, 0])
        self.sound.loud_ms[-1] += 1
        self.sound.loud_energy[-1][0] += left
        self.sound.loud_energy[-1][1] += right
        self.quiet_ms = 0


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def dialog_is_open():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Congratulations$"],
                          stdout=subprocess.DEVNULL).returncode == 0


class Field:
    """Where the birds show, as a screen reader's view of the window has them."""

    def __init__(self, frame):
        self.frame = frame
        self.birds = [a for a in descendants(frame)
                      if a.getRole() == pyatspi.ROLE_IMAGE and a.name == "Bird"]
        if len(self.birds) != 3:
            fail(f"{len(self.birds)} birds in the window's tree")
        self.up_since = {}

    def look(self):
        now = time.monotonic()
        for bird in self.birds:
            if bird.getState().contains(pyatspi.STATE_SHOWING):
                self.up_since.setdefault(bird, now)
            else:
                self.up_since.pop(bird, None)

    def where_the_bird_alone_shows(self):
        """Across the room that the field leaves a bird (0 at the left, 1 at the right), where
        the one bird that came up just now shows; None unless exactly one did."""
        now = time.monotonic()
        new = [bird for bird, since in self.up_since.items() if now - since < ALONE]
        if len(new) != 1:
            return None
        field = self.frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        bird = new[0].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return (bird.x - field.x) / (field.width - bird.width)


def play_a_round(listener, field):
    """Presses a bird's key for each bird heard, until ten presses; the birds pressed for, and for
    each bird that came up alone, its right share and where it shows."""
    presses = []  # each bird pressed for, with where it was heard
    placed = []
    end = time.monotonic() + LONGEST_ROUND
    while len(presses) < KILLS_PER_ROUND and time.monotonic() < end:
        run_events()
        field.look()
        for sound in listener.sounds_ended():
            bird = sound.pulses()
            if bird and len(presses) < KILLS_PER_ROUND:
                if (across := field.where_the_bird_alone_shows()) is not None:
                    placed.append((sound.right_share(), across))
                key(str(bird))
                presses.append(f"{bird} at {sound.right_share():.2f}")
        time.sleep(0.01)
    if len(presses) < KILLS_PER_ROUND:
        fail(f"only {len(presses)} birds heard in {LONGEST_ROUND} s")
    return presses, placed


def main():
    with tempfile.TemporaryDirectory() as folder:
        server = SoundServer(folder)
        game = subprocess.Popen([GAME], env=dict(
            os.environ, QT_QPA_PLATFORM="xcb", PULSE_SERVER=f"unix:{server.socket}",
            XDG_CONFIG_HOME=os.path.join(folder, "config"), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
        try:
            field = Field(frame_of(game))
            window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                     "^Zappling$"], capture_output=True, text=True,
                                    check=True).stdout.split()[0]
            subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
            presses, placed = play_a_round(Listener(server), field)
            until(f"no dialog after the tenth press (birds by the right share heard: "
                  f"{', '.join(presses)}): a shot was wasted", dialog_is_open, 5)
            key("Return")
            until("the dialog did not close", lambda: not dialog_is_open())
            shown = ", ".join(f"{share:.2f} at {across:.2f}" for share, across in placed)
            if len(placed) < FEWEST_PLACED:
                fail(f"only {len(placed)} of the birds heard came up alone: {shown}")
            if any(abs(share - across) > SHARE_OFF_BY for share, across in placed):
                fail(f"a bird was not heard where it shows (right share at place): {shown}")
            print(f"ten kills with ten presses, each by ear; right shares at places {shown}")
        finally:
            game.kill()
            game.wait()
            server.stop()


main()
