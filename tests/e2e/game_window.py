"""What the end-to-end players of the keyboard share: the game started under a window manager,
its window's parts as a screen reader finds them (AT-SPI), and the keys typed with xdotool."""
import subprocess

import pyatspi

from bus_events import descendants, fail, frame_of, game_environment, manage_the_screen


def start_the_window_manager():
    openbox = manage_the_screen(lambda: subprocess.Popen(["openbox"], stderr=subprocess.DEVNULL))
    if openbox is None:
        fail("openbox did not manage the screen within 20 s")
    return openbox


def start_the_game(program):
    return subprocess.Popen([program], env=game_environment(), stderr=subprocess.DEVNULL)


class GameWindow:
    """The game's window as a screen reader finds it, with the keyboard in it."""

    def __init__(self, game):
        parts = list(descendants(frame_of(game)))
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
