"""What the end-to-end players share: the game started as a screen reader meets it, under a
window manager, its window's parts found through AT-SPI, and the keys typed with xdotool."""
import os
import subprocess
import tempfile

import pyatspi

from bus_events import fail, manage_the_screen, until


def start_the_window_manager():
    openbox = manage_the_screen(lambda: subprocess.Popen(["openbox"], stderr=subprocess.DEVNULL))
    if openbox is None:
        fail("openbox did not manage the screen within 20 s")
    return openbox


def start_the_game(program):
    """The game with its accessibility on, on X11, with no sound server: not the runner's, which
    a test has no business playing to."""
    nowhere = os.path.join(tempfile.mkdtemp(), "no-sound-server")
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                       PULSE_SERVER=f"unix:{nowhere}")
    return subprocess.Popen([program], env=environment, stderr=subprocess.DEVNULL)


def descendants(accessible):
    for child in accessible:
        yield child
        yield from descendants(child)


class GameWindow:
    """The game's window as a screen reader finds it, with the keyboard in it."""

    def __init__(self, game):
        def frame():
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.get_process_id() == game.pid:
                    for window in app:
                        if window.getRole() == pyatspi.ROLE_FRAME and window.name == "Zappling":
                            return window
            return None
        parts = list(descendants(until("no game window", frame)))
        self.birds = [a for a in parts if a.getRole() == pyatspi.ROLE_IMAGE and a.name == "Bird"]
        self.meter = next(a for a in parts if a.getRole() == pyatspi.ROLE_PROGRESS_BAR)
        self.kills = next(a for a in parts
                          if a.getRole() == pyatspi.ROLE_TEXT and a.name == "Killed:")
        window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                 "^Zappling$"], capture_output=True, text=True,
                                check=True).stdout.split()[0]
        xdotool("windowactivate", "--sync", window)

    def shots_left(self):
        return int(self.meter.queryValue().currentValue)

    def killed(self):
        return int(self.kills.queryText().getText(0, -1))

    def birds_up(self):
        return [i for i, bird in enumerate(self.birds)
                if bird.getState().contains(pyatspi.STATE_SHOWING)]


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def dialog_is_open():
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Congratulations$"],
                          stdout=subprocess.DEVNULL).returncode == 0
