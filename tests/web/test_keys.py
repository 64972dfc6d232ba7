#!/usr/bin/python3
"""The page played with keys alone, in Chromium, Firefox and WebKit alike, each engine's driver
pressing real keys: the digits and Space shoot, R loads, P pauses, Plus and Minus set the pace,
which the browser keeps for the next game. The keys go to the game only while the keyboard is in
its window; what each key does is decided by the core and tested on the headless binding.

Usage: test_keys.py <site folder> <chromium|firefox|webkit> [unittest arguments]"""
import sys
import time
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree

from browser import CENTRE, ENGINES, STARTUP, served, wait_for
from test_page import PATIENCE, PLAY_ON_KEYS, PLAYING, ROUND_LENGTH, VIEW, WATCH_FROM_THE_START

SITE = None
ENGINE = None

# Runs before the page's own script, after test_page's watch: when each picture came up, on the
# game's clock, and each key as the page left it (whether a listener prevented its default); a
# storage that refuses every use, where the test asks for one.
WATCH_THE_KEYS = """
window.upSince = {};
window.keysSeen = [];
addEventListener('keydown', (event) => keysSeen.push([event.key, event.defaultPrevented]));
new MutationObserver((changes) => {
  for (const {target} of changes)
    if (target.localName === 'img') upSince[target.dataset.element] =
        target.hidden ? undefined : window.zappling?.now();
}).observe(document, {subtree: true, attributes: true, attributeFilter: ['hidden']});
if (sessionStorage.getItem('refuseStorage') === 'yes')
  Object.defineProperty(window, 'localStorage', {get() {
    throw new DOMException('The storage is refused', 'SecurityError');
  }});
"""

# The birds that are up: their key (the shortcut that the page marks on each) and how long each
# has been up on the game's clock, the first up first; the bar and the counts.
PLAYER_VIEW = """
const birds = [...document.querySelectorAll('#field img:not([hidden])')]
    .filter((picture) => picture.alt === 'Bird' && upSince[picture.dataset.element] !== undefined)
    .map((bird) => ({key: bird.getAttribute('aria-keyshortcuts'),
                     up: zappling.now() - upSince[bird.dataset.element]}))
    .sort((a, b) => b.up - a.up);
return {birds, bar: document.querySelector('#field .shape.filled').offsetWidth,
        dialog: document.getElementById('dialog').open};
"""

STATUS = "return document.getElementById('status').textContent.trim()"
PAUSED_SHOWN = """
const notice = document.getElementById('paused');
if (!notice || notice.hidden) return null;
const [n, f] = [notice, document.getElementById('field')].map((e) => e.getBoundingClientRect());
return {text: notice.textContent, coversField: n.left === f.left && n.top === f.top &&
        n.width === f.width && n.height === f.height};
"""
IN_THE_GAME = "return document.getElementById('window').contains(document.activeElement)"
DESCRIPTION = """
const field = document.getElementById('field');
return {role: field.getAttribute('role'), focused: document.activeElement === field,
        text: document.getElementById(field.getAttribute('aria-describedby')).textContent,
        shortcuts: field.getAttribute('aria-keyshortcuts')};
"""
KEPT_PACE = "return localStorage.getItem('zappling.pace')"

REACTION = 400  # ms after a bird shows: a player who listens, or who looks for the number
TOO_LATE = 750  # ms: a bird up this long may be gone before the key comes; a player lets it go
RELOAD_BELOW = 20  # CSS px of the bar: three shots left
PACE_WORDS = 'Pace {0}: a bird stays up {0} seconds'
HELD = 4  # seconds for which the code is held back, as a slow network would
LATE = 1400  # ms a timer may come late on a loaded machine, and no more


class KeysSession(unittest.TestCase):
    """The site served, the files in `slow` held back that many seconds, and open in the engine;
    the game playing unless `playing` is false."""
    slow = {}
    playing = True

    def setUp(self):
        self.url = self.enterContext(served(SITE, WATCH_FROM_THE_START + WATCH_THE_KEYS,
                                           self.slow))
        self.page = self.enterContext(ENGINES[ENGINE]())
        self.load(self.playing)

    def load(self, playing=True):
        self.page.get(self.url)
        self.assertTrue(wait_for(lambda: self.page.run('return seen.scene'), STARTUP),
                        'the scene never showed')
        if playing:
            self.assertTrue(wait_for(lambda: self.page.run(PLAYING), STARTUP),
                            'the game never started')

    def tearDown(self):
        self.assertEqual(self.page.run('return pageErrors'), [], 'the page reported errors')
        self.assertIn(self.page.console(), ([], None), 'the page wrote to the console')

    def view(self):
        return self.page.run(VIEW)

    def status_after(self, key):
        """What the status line says once the key has been pressed."""
        before = self.page.run('return document.getElementById("status").textContent')
        self.page.key(key)
        wait_for(lambda: self.page.run('return document.getElementById("status").textContent')
                 != before, PATIENCE)
        return self.page.run(STATUS)

    def last_key_prevented(self):
        return self.page.run('return keysSeen.at(-1)[1]')

    def wait_for_a_bird(self):
        self.assertTrue(wait_for(lambda: self.page.run(PLAYER_VIEW)['birds'], PATIENCE),
                        'no bird came up')

    def play_a_round_with_keys(self, aim, press=None):
        """Plays with keys alone until the tenth kill brings up the dialog: aim picks a bird of
        those up (the first up first) and names the key that shoots it, once that bird has been
        up REACTION ms, and press presses it (the engine's driver by default); R whenever the bar
        runs short. The shots fired."""
        press = press or self.page.key
        shots = 0
        deadline = time.monotonic() + ROUND_LENGTH
        while time.monotonic() < deadline:
            seen = self.page.run(PLAYER_VIEW)
            if seen['dialog'] or self.view()['kills'] == '10':
                # The dialog comes once the tenth kill has been said: keys meanwhile shoot
                # nothing, and a player has no reason to press them.
                self.assertTrue(wait_for(lambda: self.page.run(PLAYER_VIEW)['dialog'], PATIENCE),
                                'ten kills never brought up the dialog')
                return shots
            if seen['bar'] < RELOAD_BELOW:
                self.page.key('r')
                continue
            target, key = aim(seen['birds']) if seen['birds'] else (None, None)
            if target and REACTION <= target['up'] < TOO_LATE:
                press(key)
                shots += 1
                wait_for(lambda: target['key'] not in
                         [bird['key'] for bird in self.page.run(PLAYER_VIEW)['birds']], PATIENCE)
            else:
                time.sleep(0.02)
        self.fail('ten kills never brought up the dialog')

class KeysTest(KeysSession):
    def test_keys_alone_score_ten_kills_without_a_wasted_shot_and_play_on(self):
        for bot, aim in (('its own digit', lambda birds: (birds[0], birds[0]['key'])),
                         ('Space, the bird up longest', lambda birds: (birds[0], ' '))):
            with self.subTest(bot):
                self.assertTrue(self.page.run(IN_THE_GAME), 'the keyboard is not in the game')
                shots = self.play_a_round_with_keys(aim)
                self.assertEqual(self.view()['kills'], '10')
                self.assertEqual(shots, 10, 'shots that killed nothing')
                # A key in the dialog is the dialog's: the game behind it neither pauses nor
                # shoots.
                waiting = self.view()
                for key in ('p', '1'):
                    self.page.key(key)
                self.assertTrue(self.page.run("return document.getElementById('dialog').open"))
                self.assertIsNone(self.page.run(PAUSED_SHOWN))
                self.assertEqual(self.view(), waiting)
                # The tenth kill came from a key: the game takes up that key's handler again
                # once the dialog is answered, and plays on with fresh counts.
                self.page.key(PLAY_ON_KEYS.get(ENGINE, 'Enter'))
                self.assertTrue(wait_for(lambda: self.view()['kills'] == '0', PATIENCE),
                                'the answer did not play on')
                self.assertTrue(self.page.run(IN_THE_GAME), 'the answer left the game')

    def test_the_birds_keys_play_by_their_place_on_a_french_keyboard(self):
        # The top row's first three keys as a French keyboard sends them, unshifted: the
        # character that it types there and the key's place (the event's code). The driver's own
        # keys are a US keyboard's.
        french = {'1': ('&', 'Digit1'), '2': ('é', 'Digit2'), '3': ('"', 'Digit3')}
        send = """
const [key, code] = arguments;
const field = document.getElementById('field');
for (const type of ['keydown', 'keyup'])
  field.dispatchEvent(new KeyboardEvent(type, {key, code, bubbles: true, cancelable: true}));
"""
        self.page.run("document.getElementById('field').focus()")
        self.page.key('r')  # the player's first key, which lets the page sound
        shots = self.play_a_round_with_keys(lambda birds: (birds[0], birds[0]['key']),
                                            lambda key: self.page.run(send, *french[key]))
        self.assertEqual(self.view()['kills'], '10')
        self.assertEqual(shots, 10, 'shots that killed nothing')
        # What a French keyboard types there is no key of the game's anywhere else.
        self.page.key(PLAY_ON_KEYS.get(ENGINE, 'Enter'))
        self.assertTrue(wait_for(lambda: self.view()['kills'] == '0', PATIENCE))
        bar = self.view()['bar']
        self.page.run(send, '&', 'Numpad1')
        self.assertEqual(self.view()['bar'], bar)

    def test_a_pause_holds_the_bird_shows_and_lets_it_go_on_with_the_rest_of_its_second(self):
        self.wait_for_a_bird()
        bird = self.page.run(PLAYER_VIEW)['birds'][0]
        self.assertEqual(self.status_after('p'), 'Paused')
        self.assertTrue(self.last_key_prevented())
        self.assertEqual(self.page.run(PAUSED_SHOWN), {'text': 'Paused', 'coversField': True})
        held = self.view()
        time.sleep(1.5)  # longer than the bird's second
        self.page.key(bird['key'])  # no shot while the game waits
        self.assertEqual(self.view(), held)

        self.assertEqual(self.status_after('p'), 'Playing on')
        self.assertIsNone(self.page.run(PAUSED_SHOWN))
        resumed = self.page.run('return zappling.now()')
        self.assertTrue(wait_for(lambda: self.view()['misses'] == '1', PATIENCE),
                        'the bird never got away after the pause')
        # It had the rest of its second, no more and (bar a loaded machine's lateness) no less.
        away_after = self.page.run('return zappling.now()') - resumed
        self.assertLess(away_after, 1000 + LATE)

    def test_the_pace_is_kept_for_the_next_game_and_a_stored_pace_that_is_not_sound_is_not(self):
        self.assertEqual(self.status_after('+'), PACE_WORDS.format(2))
        self.assertEqual(self.status_after('+'), PACE_WORDS.format(3))
        self.assertEqual(self.page.run(KEPT_PACE), '3')
        self.load()
        # The first bird of the next game stays up the kept three seconds.
        self.assertTrue(wait_for(lambda: self.view()['misses'] == '1', 5 + PATIENCE),
                        'the first bird never got away')
        up = self.page.run('return pageClock() - seen.bird')
        self.assertGreaterEqual(up, 3000)
        self.assertLess(up, 3000 + LATE)
        self.assertEqual(self.status_after('+'), PACE_WORDS.format(4))

        # Last, a storage that the browser refuses outright (None): it takes no more values.
        for stored in ('0', '11', '2.5', 'abc', '', '9' * 40, None):
            with self.subTest(stored=stored):
                self.page.run("const refused = arguments[0] === null;"
                              "sessionStorage.setItem('refuseStorage', refused ? 'yes' : 'no');"
                              "localStorage.setItem('zappling.pace', refused ? '5' : arguments[0])",
                              stored)
                self.load()
                self.assertEqual(self.status_after('+'), PACE_WORDS.format(2))

    def test_the_keys_play_only_while_the_keyboard_is_in_the_game(self):
        for where, focus, taken in (
                ('outside the game', 'document.activeElement.blur()', False),
                ('on a counter', "document.querySelector('#field input').focus()", True),
                ('on the game area', "document.getElementById('field').focus()", True)):
            with self.subTest(where):
                self.page.run(focus)
                bar = self.view()['bar']
                self.page.key('1')  # a shot, at the bird or at the field
                self.assertEqual(self.last_key_prevented(), taken)
                if taken:
                    self.assertLess(self.view()['bar'], bar)
                else:
                    self.assertEqual(self.view()['bar'], bar)

    def test_a_held_key_is_one_shot_however_its_repeats_come(self):
        # Each event as the browser would send it to the game area, a few ms apart as a
        # keyboard's are: v a key going down, V one that the browser calls a repeat, ^ one let
        # go, ~ the browser's window losing the keyboard.
        send = """
const field = document.getElementById('field');
return (async () => {
  for (const event of arguments[0].split(' ')) {
    await new Promise((later) => setTimeout(later, 20));
    if (event === '~') {
      dispatchEvent(new FocusEvent('blur'));
      continue;
    }
    field.dispatchEvent(new KeyboardEvent(event === '^' ? 'keyup' : 'keydown',
                                          {key: '1', repeat: event === 'V', bubbles: true}));
  }
})();
"""
        shots_left = ("return Number(document.querySelector('#field [role=progressbar]')"
                      ".getAttribute('aria-valuenow'))")
        self.page.run("document.getElementById('field').focus()")
        for events, shots in (('v V V V ^', 1),  # the browser's repeats
                              ('v v v v ^', 1),  # a key still down, unmarked
                              ('v ^ v ^', 2),
                              ('v ~ v ^', 2)):  # let go where the game did not see it
            with self.subTest(events):
                self.page.key('r')
                self.assertTrue(wait_for(lambda: self.view()['bar'] == 133, PATIENCE))
                full = self.page.run(shots_left)
                self.page.run(send, events)
                self.assertEqual(self.page.run(shots_left), full - shots)

    def test_a_focused_button_keeps_space(self):
        self.page.run("document.querySelector('#field button').focus()")
        self.page.key(' ')
        self.assertFalse(self.last_key_prevented(), 'the game took the button\'s Space')
        # No shot: Space pressed the button where the engine's driver presses one with it
        # (Firefox's takes no Space as a press of a button), which loads the gun.
        self.assertEqual(self.view()['bar'], 67 if ENGINE == 'firefox' else 133)
        # Any other key of the game's still plays there.
        self.page.key('1')
        self.assertTrue(self.last_key_prevented())


class KeysBeforeTheCodeTest(KeysSession):
    """The page before its code has come: the start scene already tells the keys, and keys
    pressed meanwhile are judged when they were pressed, as presses are."""
    slow = {'index.wasm': HELD}
    playing = False

    def test_the_start_scene_tells_the_keys_and_keeps_those_pressed_before_the_code(self):
        self.assertFalse(self.page.run(PLAYING), 'the code came before the test could look')
        described = self.page.run(DESCRIPTION)
        self.assertEqual(described['role'], 'application')
        self.assertTrue(described['focused'], 'the keyboard does not start in the game')
        self.assertTrue(described['text'].startswith('Keys: 1 shoots the first bird. '))
        self.assertEqual(described['shortcuts'].split()[:4], ['1', '2', '3', 'Space'])
        self.page.key('r')
        self.assertTrue(self.last_key_prevented())
        self.assertTrue(wait_for(lambda: self.page.run(PLAYING), HELD + STARTUP))
        self.assertEqual(self.view()['bar'], 133, 'R pressed before the code did not load')
        # The game says the keys in the words that the page described them with.
        self.assertEqual(self.status_after('h'), described['text'])


if __name__ == '__main__':
    SITE = sys.argv.pop(1)
    ENGINE = sys.argv.pop(1)
    unittest.main(verbosity=2)
