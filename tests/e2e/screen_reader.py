#!/usr/bin/python3
"""The real binary as a screen reader meets it: through AT-SPI, on a bus of its own, without sound.

Run in an X server and a D-Bus session of its own (xvfb-run, dbus-run-session), where the
accessibility bus starts on demand. Reads the game window's tree as Orca would, each counter's
text as one run of attributes, follows a shot to the meter's new value and the event that tells of
it and the empty gun to what is said at once (Qt's announcement from 6.8, a notice in the status
bar before), then opens the end-of-round dialog in the round's end probe and reads it.

Usage: screen_reader.py <zappling> <round_end_probe>
"""
import subprocess
import sys
import tempfile

import pyatspi

sys.dont_write_bytecode = True  # nothing written into the source tree
from bus_events import check_told_no_sound, fail, game_environment, until  # noqa: E402

GAME, PROBE = sys.argv[1:3]


def start(program, errors=None):
    return subprocess.Popen([program], env=game_environment(), stderr=errors)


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


def descendants(accessible, role):
    for child in accessible:
        if child.getRole() == role:
            yield child
        yield from descendants(child, role)


def whole_run(accessible):
    """Where the run of text attributes at the text's last character begins and ends: from the
    first character to the last, for a text whose attributes are alike throughout."""
    text = accessible.queryText()
    _, start, end = text.getAttributeRun(text.characterCount - 1, False)
    return start, end


def press(window, x, y):
    """A left press at a point of the window's client area."""
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{window.name}$",
                    "mousemove", "--window", "%1", str(x), str(y), "click", "1"], check=True)


def check_the_game_window():
    errors = tempfile.TemporaryFile()
    game = start(GAME, errors)
    try:
        frame = window_of(game, pyatspi.ROLE_FRAME, "Zappling")
        tree = [read(child) for child in frame]
        print("the window as read:", *tree, sep="\n  ")
        status_area = [
            (pyatspi.ROLE_LABEL, "Killed:", "", True),
            (pyatspi.ROLE_TEXT, "Killed:", "0", True),
            (pyatspi.ROLE_LABEL, "Missed:", "", True),
            (pyatspi.ROLE_TEXT, "Missed:", "0", True),
            (pyatspi.ROLE_PUSH_BUTTON, "Load Gun", "", True),
            (pyatspi.ROLE_STATUS_BAR, "", "", True),
        ]
        pictures = [(pyatspi.ROLE_IMAGE, name) for name in ("Bird", "Bird", "Shot bird", "Bird")]
        if tree[:6] != status_area or [t[:2] for t in tree[6:]] != pictures:
            fail(f"the window reads {tree}")
        if tree[8][3]:  # a bird may be up by now, but no bird has been shot
            fail("the marker of a shot bird is offered before any shot")
        meter = frame[5][0]
        if read(meter) != (pyatspi.ROLE_PROGRESS_BAR, "Ammunition", "10", True):
            fail(f"the status bar holds {read(meter)}")

        killed = frame[1]
        labels = [t for r in killed.getRelationSet()
                  if r.getRelationType() == pyatspi.RELATION_LABELLED_BY
                  for t in (r.getTarget(i) for i in range(r.getNTargets()))]
        if [label.name for label in labels] != ["Killed:"]:
            fail(f"the kill count is labelled by {[label.name for label in labels]}")
        run = whole_run(killed)
        if run != (0, 1):
            fail(f"the kill count's text is offered in a run of attributes from {run}")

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

        def notice_shown(event):
            if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
                said.append(event.source.name)
        pyatspi.Registry.registerEventListener(notice_shown, "object:state-changed:showing")
        for _ in range(9):
            press(frame, 590, 410)
        until("the gun did not empty", lambda: value_of(meter) == "0")
        until(f"no word of the empty gun among {said}", lambda: "Ammunition: empty" in said)
        print("the empty gun was said at once:", said)
        check_told_no_sound(errors)
    finally:
        game.kill()
        game.wait()


def check_the_dialog():
    probe = start(PROBE)
    try:
        frame = window_of(probe, pyatspi.ROLE_FRAME, "Zappling")
        press(frame, 400, 300)
        dialog = window_of(probe, pyatspi.ROLE_ALERT, "Congratulations")
        prompts = [label for label in descendants(dialog, pyatspi.ROLE_LABEL)
                   if label.name.startswith("Herzlichen Glückwunsch, Sie haben es geschafft.")]
        print("the dialog as read:", read(dialog), [read(prompt) for prompt in prompts])
        if len(prompts) != 1 or "Wollen Sie noch ein Spiel?" not in prompts[0].name:
            fail(f"the dialog's prompt: {[prompt.name for prompt in prompts]}")
        if dialog.description:
            fail(f"the dialog is described as well, and so read twice: {dialog.description!r}")
        attributes, *run = prompts[0].queryText().getAttributeRun(5, False)
        if "language:de" not in attributes or tuple(run) != whole_run(prompts[0]):
            fail(f"the prompt's language: {attributes} from {run}")

        buttons = descendants(dialog, pyatspi.ROLE_PUSH_BUTTON)
        states = {b.name: b.getState().contains(pyatspi.STATE_FOCUSED) for b in buttons}
        if states != {"&Yes": True, "&No": False} and states != {"Yes": True, "No": False}:
            fail(f"the dialog's buttons and their focus: {states}")
        print("Yes has the focus")
    finally:
        probe.kill()
        probe.wait()


check_the_game_window()
check_the_dialog()
print("PASS: the window, its counters, the meter, a shot, the empty gun and the dialog, as a screen "
      "reader reads them")
