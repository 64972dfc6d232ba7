#!/usr/bin/python3
"""The page played with keys alone, in Chromium, Firefox and WebKit alike, each engine's driver
pressing real keys: the digits and Space shoot, R loads, P pauses, Plus and Minus set the pace and
O the one-switch assist, which the browser keeps for the next game. The keys go to the game only
while the keyboard is in its window, where a press on the field brings it back, and never with
Control, Alt or Meta; those pressed before the code came count when they were pressed. What each
key does is decided by the core and tested on the headless binding.

Usage: test_keys.py <site folder> <chromium|firefox|webkit> [unittest arguments]"""
import sys
import time
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree

from browser import ENGINES, STARTUP, served, wait_for
from test_page import CLOCK_STEP, FIELD_CORNER, FIRST_BIRD, PATIENCE, PLAY_ON_KEYS, PLAYING, \
    ROUND_LENGTH, UP_TIME, VIEW, WATCH_FROM_THE_START, keyboard_settled

SITE = None
ENGINE = None

# Runs before the page's own script, after test_page's watch: when each picture came up and when
# it went again, on the game's clock; each key with the modifiers held, whether a listener
# prevented its default, and the game's clock before any listener of the page's ran and after all
# had (the page took the key in between); a storage that refuses every use, where the test asks
# for one.
WATCH_THE_KEYS = """
window.upSince = {};
window.goneAt = {};
window.keysSeen = [];
addEventListener('keydown', (event) => keysSeen.push({
  key: event.key, before: window.zappling?.now(),
  held: ['ctrlKey', 'altKey', 'metaKey'].filter((modifier) => event[modifier])}), true);
addEventListener('keydown', (event) => Object.assign(keysSeen.at(-1), {
  prevented: event.defaultPrevented, after: window.zappling?.now()}));
new MutationObserver((changes) => {
  for (const {target} of changes) {
    if (target.localName !== 'img') continue;
    const element = target.dataset.element;
    upSince[element] = target.hidden ? undefined : window.zappling?.now();
    if (target.hidden) goneAt[element] = window.zappling?.now();
  }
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
    .map((bird) => ({key: bird.getAttribute('aria-keyshortcuts'), element: bird.dataset.element,
                     since: upSince[bird.dataset.element],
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
KEPT = "return localStorage.getItem(`zappling.${arguments[0]}`)"
SHOTS_LEFT = """
return Number(document.querySelector('[role=progressbar]').getAttribute('aria-valuenow'))
"""
FIRST_GUN = 10  # shots at the start
# ms by which a bird's time left may seem to differ: the game's clock counts whole milliseconds at
# the bird's showing, at the pause and as it plays on
ROUNDED = 3 * CLOCK_STEP

REACTION = 400  # ms after a bird shows: a player who listens, or who looks for the number
TOO_LATE = 750  # ms: a bird up this long may be gone before the key comes; a player lets it go
RELOAD_BELOW = 20  # CSS px of the bar: three shots left
PACE_WORDS = 'Pace {0}: a bird stays up {0} seconds'
HELD = 4  # seconds for which the code is held back, as a slow network would
LATE = 1400  # ms a timer may come late on a loaded machine, and no more


class KeysSession(unittest.TestCase):
    """The site served with `watch` before the page's own script, the files in `slow` held back
    that many seconds, and open in the engine; the game playing unless `playing` is false."""
    watch = WATCH_FROM_THE_START + WATCH_THE_KEYS
    slow = {}
    playing = True

    def setUp(self):
        self.url = self.enterContext(served(SITE, self.watch, self.slow))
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

    def last_key(self):
        """The last key that came: its key, the modifiers held, whether a listener prevented its
        default, and the game's clock before and after the page took it."""
        return self.page.run('return keysSeen.at(-1)')

    def last_key_prevented(self):
        return self.last_key()['prevented']

    def wait_for_a_bird(self):
        self.assertTrue(wait_for(lambda: self.page.run(PLAYER_VIEW)['birds'], PATIENCE),
                        'no bird came up')

    def play_a_round_with_keys(self, aim, press=None, load=None):
        """Plays with keys alone until the tenth kill brings up the dialog: aim picks a bird of
        those up (the first up first) and names the key that shoots it, once that bird has been
        up REACTION ms, and press presses it (the engine's driver by default); load (R by
        default) whenever the bar runs short. The shots fired."""
        press = press or self.page.key
        load = load or (lambda: self.page.key('r'))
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
                load()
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
        paused = self.last_key()
        self.assertTrue(paused['prevented'])
        # The time left as the game took the pause, between these.
        most_left, least_left = (UP_TIME - (paused[at] - bird['since'])
                                 for at in ('before', 'after'))
        self.assertEqual(self.page.run(PAUSED_SHOWN), {'text': 'Paused', 'coversField': True})
        held = self.view()
        time.sleep(1.5)  # longer than the bird's second
        self.page.key(bird['key'])  # no shot while the game waits
        self.assertEqual(self.view(), held)

        self.assertEqual(self.status_after('p'), 'Playing on')
        self.assertIsNone(self.page.run(PAUSED_SHOWN))
        resumed = self.last_key()
        gone = wait_for(lambda: self.page.run('return goneAt[arguments[0]]', bird['element']),
                        PATIENCE)
        self.assertIsNotNone(gone, 'the bird never got away after the pause')
        # It had the rest of its second: no less, and (bar a loaded machine's lateness) no more.
        self.assertGreaterEqual(gone - resumed['before'], least_left - ROUNDED)
        self.assertLess(gone - resumed['after'], most_left + LATE)

    def test_the_pace_is_kept_for_the_next_game_and_a_stored_pace_that_is_not_sound_is_not(self):
        for key, pace in (('+', 2), ('+', 3), ('+', 4), ('-', 3)):
            with self.subTest(key=key, pace=pace):
                self.assertEqual(self.status_after(key), PACE_WORDS.format(pace))
                self.assertEqual(self.page.run(KEPT, 'pace'), str(pace))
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
        run = self.page.run
        outside = 'document.activeElement.blur()'
        for where, focus, taken in (
                ('outside the game', lambda: run(outside), False),
                ('on a counter', lambda: run("document.querySelector('#field input').focus()"),
                 True),
                ('on the game area', lambda: run("document.getElementById('field').focus()"), True),
                # As on a desktop, whose window takes the keyboard with a press.
                ('back in the game by a press on the field',
                 lambda: run(outside) or self.page.press(*run(FIELD_CORNER)), True)):
            with self.subTest(where):
                focus()
                self.assertEqual(run(IN_THE_GAME), taken)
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
        self.page.run("document.getElementById('field').focus()")
        for events, shots in (('v V V V ^', 1),  # the browser's repeats
                              ('v v v v ^', 1),  # a key still down, unmarked
                              ('v ^ v ^', 2),
                              ('v ~ v ^', 2)):  # let go where the game did not see it
            with self.subTest(events):
                self.page.key('r')
                self.assertTrue(wait_for(lambda: self.view()['bar'] == 133, PATIENCE))
                full = self.page.run(SHOTS_LEFT)
                self.page.run(send, events)
                self.assertEqual(self.page.run(SHOTS_LEFT), full - shots)

    def test_keys_with_control_alt_or_meta_are_left_to_the_browser(self):
        # The browser's own shortcuts and the screen reader's. Each key with what it would change:
        # a shot shortens the bar, M keeps the sound's setting.
        for modifier, held in (('Control', 'ctrlKey'), ('Alt', 'altKey'), ('Meta', 'metaKey')):
            for key, changed in (('1', lambda: self.view()['bar']),
                                 ('m', lambda: self.page.run(KEPT, 'mono'))):
                with self.subTest(modifier=modifier, key=key):
                    before = changed()
                    self.page.key(key, (modifier,))
                    seen = self.last_key()
                    self.assertEqual((seen['key'], seen['held']), (key, [held]))
                    self.assertFalse(seen['prevented'], f'the game took {modifier}+{key}')
                    self.assertEqual(changed(), before)

    def test_o_switches_the_assist_on_and_off_and_it_is_kept_for_the_next_game(self):
        # With the assist, Space loads the empty gun; without it, it shoots, and the gun stays
        # empty.
        for said, kept, loads in (('One switch on', 'on', True), ('One switch off', 'off', False)):
            with self.subTest(said):
                self.assertTrue(self.status_after('o').startswith(said))
                self.assertEqual(self.page.run(KEPT, 'oneSwitch'), kept)
                self.load()
                # Each key's words on their own, the next test's too.
                self.assertTrue(keyboard_settled(self.page))
                for _ in range(FIRST_GUN):
                    self.page.key('1')  # a shot, at the bird or at the field
                self.assertEqual(self.page.run(SHOTS_LEFT), 0)
                self.page.key(' ')
                self.assertEqual(self.page.run(SHOTS_LEFT) > 0, loads)

    def test_k_moves_the_keys_the_page_marks_them_and_keeps_them_for_the_next_game(self):
        marks = """
const field = document.getElementById('field');
const bird = document.querySelector('#field img[alt=Bird]');
return {field: field.getAttribute('aria-keyshortcuts').split(' ').slice(0, 5),
        words: document.getElementById('keys').textContent.split('. ')[0],
        button: document.querySelector('#field button').getAttribute('aria-keyshortcuts')};
"""
        self.assertTrue(self.status_after('k').startswith('Changing the keys: '))
        self.assertEqual(self.page.run(PAUSED_SHOWN)['text'],
                         'Key that shoots the first bird: now 1')
        # Every key is the game's while an action waits, Escape and the arrows too.
        self.assertEqual(self.status_after('q'), 'Key that shoots the second bird: now 2')
        self.assertEqual(self.status_after('p'), 'P already pauses the game and plays on')
        self.assertEqual(self.status_after('2'), 'Key that shoots the third bird: now 3')
        self.assertEqual(self.status_after('3'), 'Key that shoots the bird up longest: now Space')
        self.assertEqual(self.status_after(' '), 'Key that loads the gun: now R')
        self.assertEqual(self.status_after('l'), 'Key that pauses the game and plays on: now P')
        self.assertEqual(self.status_after('Escape'), 'Keys set: H says them')
        self.assertTrue(self.last_key_prevented())
        self.assertIsNone(self.page.run(PAUSED_SHOWN))
        moved = {'field': ['q', '2', '3', 'Space', 'l'], 'words': 'Keys: Q shoots the first bird',
                 'button': 'l'}
        self.assertEqual(self.page.run(marks), moved)
        self.page.key('1')
        self.assertFalse(self.last_key_prevented(), 'the key moved away still played')

        self.load()
        self.assertEqual(self.page.run(marks), moved)
        self.assertTrue(keyboard_settled(self.page))  # D's words on their own
        for _ in range(FIRST_GUN):
            self.page.key('q')  # a shot, at the bird or at the field
        self.assertEqual(self.page.run(SHOTS_LEFT), 0)
        self.page.key('l')
        self.assertEqual(self.page.run(SHOTS_LEFT), FIRST_GUN)
        self.assertEqual(self.status_after('d'), 'Every key and button back as it was')
        self.assertEqual(self.page.run(marks)['field'], ['1', '2', '3', 'Space', 'r'])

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

    def test_a_birds_key_pressed_before_the_code_came_is_judged_when_it_was_pressed(self):
        # The game's clock runs from the page's start, and the first bird's time with it: the
        # ticks due by the key's time come before the key, however late the code comes. Each
        # moment with the kills and misses that the key leaves as the game takes the page over.
        for moment, (earliest, latest), counts in (
                ('before the first bird', (0, FIRST_BIRD), ['0', '0']),
                ('in the first bird\'s second', (FIRST_BIRD, FIRST_BIRD + UP_TIME), ['1', '0'])):
            with self.subTest(moment):
                self.load(playing=False)
                self.assertTrue(wait_for(lambda: self.page.run('return zappling.now()') >=
                                         earliest + REACTION, PATIENCE), 'the clock stood')
                self.page.key('1')
                pressed = self.last_key()
                self.assertTrue(pressed['prevented'])
                self.assertFalse(self.page.run(PLAYING), 'the code came before the key')
                self.assertTrue(earliest <= pressed['before'] and pressed['after'] < latest,
                                f'the key came too late: {pressed}')
                self.assertTrue(wait_for(lambda: self.page.run(PLAYING), HELD + STARTUP))
                self.assertEqual(self.page.run('return seen.countsAtPlay'), counts,
                                 'the kills and misses as the game took the page over')


if __name__ == '__main__':
    SITE = sys.argv.pop(1)
    ENGINE = sys.argv.pop(1)
    unittest.main(verbosity=2)
