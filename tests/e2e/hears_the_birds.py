#!/usr/bin/python3
"""A player who only listens, on the real window: a sound server of the test's own plays the
game's sounds to nowhere, and its monitor is recorded. Only from what it hears does the player
tell which bird came up (one, two or three pulses of a tone) and press that bird's key, 1 to 3:
the round's dialog must come with the tenth press, ten kills and not one shot wasted. Each bird's
pulses are heard where the bird is: across the round, the share of the right channel in their
sound must tell birds on the left from birds on the right.

Run in an X server of its own (xvfb-run); keys are typed with xdotool into the game's window.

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


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def until(what, condition, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = condition()
        if found:
            return found
        time.sleep(0.05)
    fail(what)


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
    left: int = 0
    right: int = 0

    def pulses(self):
        """How many pulses of a bird it is: 1 to 3, or 0 when it is no bird's (another cue, or
        sounds that overlap)."""
        if not all(ms in PULSE_MS for ms in self.loud_ms):
            return 0
        if not all(ms in GAP_MS for ms in self.quiet_ms):
            return 0
        return len(self.loud_ms) if len(self.loud_ms) <= 3 else 0

    def right_share(self):
        return self.right / (self.left + self.right)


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
        self.sound.loud_ms[-1] += 1
        self.sound.left += left
        self.sound.right += right
        self.quiet_ms = 0


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def dialog_is_open():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Congratulations$"],
                          stdout=subprocess.DEVNULL).returncode == 0


def play_a_round(listener):
    """Presses a bird's key for each bird heard, until ten presses; the birds' right shares."""
    presses = 0
    shares = []
    end = time.monotonic() + LONGEST_ROUND
    while presses < KILLS_PER_ROUND and time.monotonic() < end:
        for sound in listener.sounds_ended():
            bird = sound.pulses()
            if bird and presses < KILLS_PER_ROUND:
                key(str(bird))
                presses += 1
                shares.append(sound.right_share())
        time.sleep(0.01)
    if presses < KILLS_PER_ROUND:
        fail(f"only {presses} birds heard in {LONGEST_ROUND} s")
    return shares


def main():
    with tempfile.TemporaryDirectory() as folder:
        server = SoundServer(folder)
        game = subprocess.Popen([GAME], env=dict(
            os.environ, QT_QPA_PLATFORM="xcb", PULSE_SERVER=f"unix:{server.socket}",
            XDG_CONFIG_HOME=os.path.join(folder, "config")))
        try:
            window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                     "^Zappling$"], capture_output=True, text=True,
                                    check=True).stdout.split()[0]
            subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
            shares = play_a_round(Listener(server))
            until("no dialog after the tenth press: a shot was wasted", dialog_is_open, 5)
            key("Return")
            until("the dialog did not close", lambda: not dialog_is_open())
            shown = ", ".join(f"{share:.2f}" for share in shares)
            if min(shares) > 0.4 or max(shares) < 0.6:
                fail(f"the birds' right shares do not tell left from right: {shown}")
            print(f"ten kills with ten presses, each by ear; right shares {shown}")
        finally:
            game.kill()
            game.wait()
            server.stop()


main()
