#!/usr/bin/python3
"""The page played with a gamepad, in Chromium, Firefox and WebKit alike. No engine's driver
offers a pad, so the test offers one through the Gamepad API itself: a pad of the standard layout
whose buttons the test sets, told to the page as a browser tells of one. The page reads the pads
only while one is there and the page is shown, every 16 ms, and gives the game each button as
it goes down; what each button does is decided by the core and tested on the headless binding.

Usage: test_gamepad.py <site folder> <chromium|firefox|webkit> [unittest arguments]"""
import sys
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree

from browser import STARTUP, wait_for
from test_keys import HELD, SHOTS_LEFT, KeysSession
from test_page import DIALOG_OPEN, FOCUSED, PATIENCE, PLAYING, shoot_ten_birds
import test_keys

# Runs before the page's own script: a pad that the test plugs in and out and whose buttons it
# sets, as navigator.getGamepads() gives it while it is there, with the readings counted; and the
# page shown or hidden as the browser tells it, where the test asks.
OFFER_A_PAD = """
const up = () => ({pressed: false, touched: false, value: 0});
window.pad = {index: 0, id: 'Test pad', mapping: 'standard', connected: false, timestamp: 0,
              axes: [0, 0, 0, 0], buttons: Array.from({length: 17}, up)};
window.padReadings = 0;
Object.defineProperty(navigator, 'getGamepads', {configurable: true, value: () => {
  ++padReadings;
  return [pad.connected ? pad : null, null, null, null];
}});
// A plain event: GamepadEvent takes no pad but the browser's own.
window.plugPad = (connected) => {
  pad.connected = connected;
  const type = connected ? 'gamepadconnected' : 'gamepaddisconnected';
  dispatchEvent(Object.assign(new Event(type), {gamepad: pad}));
};
window.showPage = (shown) => {
  const told = {hidden: !shown, visibilityState: shown ? 'visible' : 'hidden'};
  for (const [property, value] of Object.entries(told))
    Object.defineProperty(document, property, {configurable: true, get: () => value});
  document.dispatchEvent(new Event('visibilitychange'));
};
window.after = (ms) => new Promise((next) => setTimeout(next, ms));
"""

# A button pressed and let go, each held for as long as a few of the page's readings take.
PRESS = """
const [button, held] = arguments;
return (async () => {
  pad.buttons[button] = {pressed: true, touched: true, value: 1};
  await after(held);
  pad.buttons[button] = {pressed: false, touched: false, value: 0};
  await after(held);
})();
"""
# How often the page read the pads in that many milliseconds.
READINGS_IN = """
const before = padReadings;
return after(arguments[0]).then(() => padReadings - before);
"""
KEYS_TOLD = "return document.getElementById('keys').textContent"

# The standard layout's indexes.
A, B, X, Y = 0, 1, 2, 3
DOWN, LEFT, RIGHT = 13, 14, 15
ENDED_HIDDEN = "return document.getElementById('ended').hidden"
BIRD_BUTTONS = {'1': X, '2': Y, '3': B}  # each bird's key and its button
READ_EVERY = 16  # ms, as the page reads the pads
BUTTON_HELD = 4 * READ_EVERY  # ms a button is held, and let go
COUNTED = 50 * READ_EVERY  # ms in which the readings are counted
WITH_BUTTONS = 'Keys: 1 or button X shoots the first bird. '
WITHOUT_BUTTONS = 'Keys: 1 shoots the first bird. '


class PadSession(KeysSession):
    watch = KeysSession.watch + OFFER_A_PAD

    def press_button(self, button):
        self.page.run(PRESS, button, BUTTON_HELD)

    def readings(self):
        return self.page.run(READINGS_IN, COUNTED)

    def plug(self, connected):
        self.page.run('plugPad(arguments[0])', connected)


class GamepadTest(PadSession):
    def answer_with_the_pad(self, *moves):
        """Once the dialog's Yes has the focus: X, then the moves, then A."""
        self.assertTrue(wait_for(lambda: self.page.run(FOCUSED) == 'Yes', PATIENCE),
                        'the dialog never took the keyboard')
        for button, focused in ((X, 'Yes'), *moves):
            self.press_button(button)
            self.assertTrue(self.page.run(DIALOG_OPEN), f'button {button} answered')
            self.assertEqual(self.page.run(FOCUSED), focused, f'after button {button}')
        self.press_button(A)
        self.assertTrue(wait_for(lambda: not self.page.run(DIALOG_OPEN), PATIENCE),
                        'A left the dialog open')

    def test_a_pad_says_no_and_the_game_ends(self):
        self.plug(True)
        self.assertTrue(shoot_ten_birds(self.page), 'ten kills never brought up the dialog')
        self.answer_with_the_pad((RIGHT, 'No'), (LEFT, 'Yes'), (DOWN, 'No'))
        self.assertTrue(wait_for(lambda: not self.page.run(ENDED_HIDDEN), PATIENCE),
                        'No did not end the game')

    def test_a_pad_alone_scores_ten_kills_without_a_wasted_shot_and_plays_on(self):
        self.plug(True)
        shots = self.play_a_round_with_keys(
            lambda birds: (birds[0], BIRD_BUTTONS[birds[0]['key']]), self.press_button,
            lambda: self.press_button(A))
        self.assertEqual(self.view()['kills'], '10')
        self.assertEqual(shots, 10, 'shots that killed nothing')
        # The tenth kill came from a button: its handler goes on once the dialog is answered,
        # with the pad as with the dialog's keys. A bird's button does nothing to it.
        self.answer_with_the_pad()
        self.assertTrue(wait_for(lambda: self.view()['kills'] == '0', PATIENCE),
                        'the answer did not play on')
        shots_left = self.page.run(SHOTS_LEFT)
        self.press_button(X)
        self.assertEqual(self.page.run(SHOTS_LEFT), shots_left - 1, 'the pad shot no more')

    def test_the_pads_are_read_only_while_one_is_there_and_the_page_shows(self):
        for step, change, read in (('no pad', '', False),
                                   ('a pad plugged in', 'plugPad(true)', True),
                                   ('the page hidden', 'showPage(false)', False),
                                   ('the page shown again', 'showPage(true)', True),
                                   ('the pad plugged out', 'plugPad(false)', False)):
            with self.subTest(step):
                self.page.run(change)
                readings = self.readings()
                if read:
                    # As often as the page reads them, give or take a loaded machine's lateness.
                    self.assertTrue(COUNTED / READ_EVERY / 2 <= readings <= COUNTED / READ_EVERY,
                                    f'{readings} readings in {COUNTED} ms')
                else:
                    self.assertEqual(readings, 0)

    def test_a_pad_plugged_out_and_in_again_mid_game_is_let_go_and_taken_again(self):
        for step, connected, told in (('plugged in', True, WITH_BUTTONS),
                                      ('plugged out', False, WITHOUT_BUTTONS),
                                      ('plugged in again', True, WITH_BUTTONS)):
            with self.subTest(step):
                self.plug(connected)
                self.assertTrue(self.page.run(KEYS_TOLD).startswith(told))
                shots_left = self.page.run(SHOTS_LEFT)
                self.press_button(X)  # a shot, at the bird or at the field
                self.assertEqual(self.page.run(SHOTS_LEFT), shots_left - connected)
                self.press_button(A)  # loads, for the next step's shot


class PadBeforeTheCodeTest(PadSession):
    """A pad that the browser showed the page before its code came is taken as it comes."""
    slow = {'index.wasm': HELD}
    playing = False

    def test_a_pad_there_before_the_code_came_is_taken_with_it(self):
        self.plug(True)
        self.assertFalse(self.page.run(PLAYING), 'the code came before the test could look')
        self.assertTrue(wait_for(lambda: self.page.run(PLAYING), HELD + STARTUP))
        self.assertTrue(self.page.run(KEYS_TOLD).startswith(WITH_BUTTONS))
        shots_left = self.page.run(SHOTS_LEFT)
        self.press_button(X)
        self.assertEqual(self.page.run(SHOTS_LEFT), shots_left - 1)


if __name__ == '__main__':
    test_keys.SITE = sys.argv.pop(1)
    test_keys.ENGINE = sys.argv.pop(1)
    unittest.main(verbosity=2)
