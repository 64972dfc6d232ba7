#!/usr/bin/python3
"""The browser binding, end to end: the built page in a browser engine, played as a player plays
it. The rules themselves are tested on the headless binding; these tests prove the page shows
the scene, gives the rules the window's outer size to place the birds in, takes presses and
clicks, keeps time and runs the end-of-round dialog, and that an audit (axe-core) finds nothing
amiss for assistive technology, in Chromium, Firefox and WebKit alike.

Usage: test_page.py <site folder> <chromium|firefox|webkit> [unittest arguments]
With ZAPPLING_PIXEL_RATIO=2 the browser draws two device pixels to a CSS pixel; with
ZAPPLING_SCREENSHOTS=<folder> the tests leave screenshots of what the player sees there."""
import itertools
import os
import random
import sys
import time
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree

from browser import CENTRE, ENGINES, STARTUP, audit, served, wait_for

SITE = None
ENGINE = None
PIXEL_RATIO = int(os.environ.get('ZAPPLING_PIXEL_RATIO', '1'))
SCREENSHOTS = os.environ.get('ZAPPLING_SCREENSHOTS')

# Runs before the page's own script: records, on the page's own clock, the first moment at which
# each of these holds, and every error that the page reports.
WATCH_FROM_THE_START = """
window.pageClock = performance.now.bind(performance);  // as it is before the page can touch it
window.seen = {};
window.pageErrors = [];
addEventListener('error', (event) => pageErrors.push(
    event.message || `${event.target.outerHTML} failed to load`), true);
addEventListener('unhandledrejection', (event) => pageErrors.push(String(event.reason)));
const reportError = console.error;
console.error = (...args) => { pageErrors.push(args.join(' ')); reportError(...args); };

const birdUp = (field) => field.querySelector('img:not([hidden])');
const dialogOpen = () => document.getElementById('dialog').open;
const firsts = {
  scene: (field) => field.childElementCount > 0,
  bird: birdUp,
  dialog: dialogOpen,
  answer: () => 'dialog' in seen && !dialogOpen(),
};
// The counts (kills, misses) as the game takes the page over, with what came before it delivered.
Object.defineProperty(window, 'zappling', {configurable: true, set(game) {
  let playing = game.playing;
  Object.defineProperty(game, 'playing', {get: () => playing, set(now) {
    playing = now;
    seen.countsAtPlay ??= [...document.querySelectorAll('#field input')]
        .sort((a, b) => a.offsetTop - b.offsetTop).map((count) => count.value);
  }});
  Object.defineProperty(window, 'zappling', {value: game, writable: true, configurable: true});
}});

// Each picture that came up, by its element's index, with when: one shown and hidden again
// within a task never showed.
window.shown = [];
new MutationObserver((changes) => {
  const field = document.getElementById('field');
  if (!field) return;
  const now = pageClock();
  for (const [moment, holds] of Object.entries(firsts))
    if (!(moment in seen) && holds(field)) seen[moment] = now;
  for (const picture of new Set(changes.filter((change) => change.attributeName === 'hidden')
                                    .map((change) => change.target)))
    if (picture.matches('#field img') && !picture.hidden) shown.push([picture.dataset.element, now]);
}).observe(document, {subtree: true, childList: true, attributes: true});
"""

# What a player sees of the game: captions, counts, the bar, the pictures that are up.
VIEW = """
const field = document.getElementById('field');
const [kills, misses] = [...field.querySelectorAll('input')].sort((a, b) => a.offsetTop - b.offsetTop);
const shown = [...field.querySelectorAll('img:not([hidden])')];
return {
  labels: [...field.querySelectorAll('.label')].map((l) => l.textContent).sort(),
  button: field.querySelector('button').textContent,
  kills: kills.value, misses: misses.value,
  bar: field.querySelector('.shape.filled').getBoundingClientRect().width,
  pictures: shown.map((p) => [p.getAttribute('src'), p.offsetLeft, p.offsetTop]),
};
"""

# A point of the viewport where a bird that is up lies in front of everything else, or null;
# given the index of a bird's element, where that bird does.
BIRD_POINT = """
const [only] = arguments;
for (const bird of document.querySelectorAll('#field img:not([hidden])')) {
  if (!/bird(@2x)?[.]webp$/.test(bird.getAttribute('src'))) continue;
  if (only && bird.dataset.element !== only) continue;
  const r = bird.getBoundingClientRect();
  for (let y = r.top + 4; y < r.bottom; y += 8)
    for (let x = r.left + 4; x < r.right; x += 8)
      if (document.elementFromPoint(x, y) === bird) return [x, y];
}
return null;
"""

# The indexes of the birds' elements, the marker's left out.
BIRDS = """
return [...document.querySelectorAll('#field img')]
    .filter((picture) => /bird/.test(picture.dataset.singleSize))
    .map((bird) => bird.dataset.element);
"""

# Whether the marker stands where the bird with that index was shot.
MARKS = """
const pictures = [...document.querySelectorAll('#field img')];
const bird = pictures.find((picture) => picture.dataset.element === arguments[0]);
const marker = pictures.find((picture) => /marker/.test(picture.dataset.singleSize));
return !marker.hidden && marker.style.left === bird.style.left &&
    marker.style.top === bird.style.top;
"""

# The index of the bird on whose place the marker stands: the one shot last.
SHOT_LAST = """
const pictures = [...document.querySelectorAll('#field img')];
const marker = pictures.find((picture) => /marker/.test(picture.dataset.singleSize));
return pictures.find((picture) => picture !== marker && picture.style.left === marker.style.left &&
                                  picture.style.top === marker.style.top).dataset.element;
"""

# A corner of the field, far from the status area.
FIELD_CORNER = """
const r = document.getElementById('field').getBoundingClientRect();
return [r.right - 10, r.bottom - 10];
"""

# A point of the field far from the status area, where no bird is up.
EMPTY_FIELD_POINT = """
const r = document.getElementById('field').getBoundingClientRect();
for (const [x, y] of [[r.right - 10, r.bottom - 10], [r.left + 10, r.bottom - 10]])
  if (document.elementFromPoint(x, y)?.id === 'field') return [x, y];
return null;
"""

PLAYING = 'return !!window.zappling?.playing'  # whether the game has taken the page over

# As a busy phone runs it: a bird comes up, the page is kept busy until that bird's second is
# over, and a press on the bird comes before the tick that ends the second can. The kills and
# misses that the press added.
PRESS_ON_A_BIRD_AFTER_ITS_SECOND = """
const field = document.getElementById('field');
const isBird = (node) => /bird(@2x)?[.]webp$/.test(node.getAttribute('src') || '');
const counts = () => [...field.querySelectorAll('input')]
    .sort((a, b) => a.offsetTop - b.offsetTop).map((count) => Number(count.value));
return new Promise((counted) => new MutationObserver((changes, observer) => {
  const bird = changes.map((change) => change.target)
      .find((node) => isBird(node) && !node.hidden);
  if (!bird) return;
  observer.disconnect();
  const before = counts();
  const cameAt = zappling.now();
  while (zappling.now() < cameAt + 1100) {}  // busy past the bird's second
  const r = bird.getBoundingClientRect();
  field.dispatchEvent(new PointerEvent('pointerdown', {
    bubbles: true, button: 0, clientX: r.left + r.width / 2, clientY: r.top + r.height / 2}));
  const after = counts();
  counted({kills: after[0] - before[0], misses: after[1] - before[1]});
}).observe(field, {subtree: true, attributes: true, attributeFilter: ['hidden']}));
"""

# Every picture shown, spread over the status area and each other; then, at points across the
# field, whether the node in front is the scene's earliest element there, as the desktop stacks
# them: the points where it is not, and how many points were judged where two nodes or more lie
# one over another, in the viewport.
WRONGLY_STACKED = """
const field = document.getElementById('field');
field.querySelectorAll('img').forEach((picture, i) => {
  Object.assign(picture.style, {left: `${40 + 60 * i}px`, top: `${10 + 20 * i}px`});
  picture.hidden = false;
});
const nodes = [...field.querySelectorAll('[data-element]')];
const f = field.getBoundingClientRect();
// The counters' and the button's rounded corners let what lies behind show through.
const CORNER = 4;
const inRoundedCorner = (node, x, y) => {
  const r = node.getBoundingClientRect();
  return Math.min(x - r.left, r.right - x) < CORNER && Math.min(y - r.top, r.bottom - y) < CORNER;
};
const wrong = [];
let overlapping = 0;
// Half way between pixels, never on an edge, where engines differ over which box is hit.
for (let y = f.top + 2.5; y < f.bottom; y += 6) {
  for (let x = f.left + 2.5; x < f.right; x += 6) {
    const under = nodes.filter((node) => {
      const r = node.getBoundingClientRect();
      return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
    if (!under.length) continue;
    const front = under.reduce((a, b) => Number(a.dataset.element) < Number(b.dataset.element) ? a : b);
    if (inRoundedCorner(front, x, y)) continue;
    if (under.length > 1 && x < innerWidth && y < innerHeight) overlapping++;
    const shown = document.elementFromPoint(x, y)?.closest('[data-element]');
    if (shown !== front) wrong.push([x - f.left, y - f.top, front.dataset.element, shown?.dataset.element]);
  }
}
return {wrong, overlapping};
"""
# Points of the field where nodes lie one over another: the pictures over the status area and
# each other cover far more than this.
OVERLAPPING_POINTS = 100

# A bird put where the game may put one at the far corner: its place anywhere in the window's
# outer size, less the bird's, so partly beyond the field, under the frame. The points beyond the
# field's right and bottom edges, within the bird's box, where the bird lies in front.
BIRD_OVER_THE_FRAME = """
const field = document.getElementById('field');
const [outerWidth, outerHeight] = document.getElementById('window').dataset.outerSize
    .split(' ').map(Number);
const bird = field.querySelector('img');
bird.hidden = false;
Object.assign(bird.style, {left: `${outerWidth - bird.offsetWidth}px`,
                           top: `${outerHeight - bird.offsetHeight}px`});
const f = field.getBoundingClientRect();
const b = bird.getBoundingClientRect();
return [[(f.right + b.right) / 2, (b.top + f.bottom) / 2],
        [(b.left + f.right) / 2, (f.bottom + b.bottom) / 2]]
    .filter(([x, y]) => document.elementFromPoint(x, y) === bird);
"""

# Runs before the page's own script: the first bytes of entropy that the page asks the browser
# for make up the seed given (a 32-bit number, its low byte first, as WebAssembly stores it), the
# rest are the browser's own; whether the page took them all.
SCRIPTED_ENTROPY = """
const seedBytes = [...new Uint8Array(new Uint32Array([SEED]).buffer)];
const browsersOwn = crypto.getRandomValues.bind(crypto);
crypto.getRandomValues = (array) => {
  browsersOwn(array);
  const bytes = new Uint8Array(array.buffer, array.byteOffset, array.byteLength);
  for (let i = 0; i < bytes.length && seedBytes.length; ++i) bytes[i] = seedBytes.shift();
  return array;
};
window.seedTaken = () => seedBytes.length === 0;
"""

# The first bird's box in the field, the field's size and the window's outer size, in CSS px.
FIRST_BIRD_PLACED = """
const field = document.getElementById('field');
const bird = field.querySelector('img:not([hidden])');
const [outerWidth, outerHeight] = document.getElementById('window').dataset.outerSize
    .split(' ').map(Number);
return {right: bird.offsetLeft + bird.offsetWidth, bottom: bird.offsetTop + bird.offsetHeight,
        field: [field.clientWidth, field.clientHeight], outer: [outerWidth, outerHeight]};
"""
FAR_DRAW = 0.99  # of the generator's range, [0, 1): a bird placed this far across its room


def generator_draws(seed, count):
    """The first numbers that the game's generator (std::mt19937 with that seed) draws, as the
    game takes them: 24 bits as a fraction of 1."""
    state = [seed]
    for i in range(1, 624):
        state.append((1812433253 * (state[-1] ^ (state[-1] >> 30)) + i) & 0xFFFFFFFF)
    generator = random.Random()
    generator.setstate((3, (*state, 624), None))  # Python's generator is the same Mersenne Twister
    return [(generator.getrandbits(32) >> 8) / (1 << 24) for _ in range(count)]


ROUND_LENGTH = 120  # seconds in which ten birds are surely shot, on a loaded machine too
PATIENCE = 30  # seconds to wait for what must come, on a loaded machine too

# Times on the page's own clock, in milliseconds. A timer never fires early, but on a loaded
# machine it can fire late: the bounds allow that much lateness and no more than tells a fault.
FIRST_BIRD = 1500  # after the start
LATE = 1400  # under load; a first bird at twice its time still fails
UP_TIME = 1000  # a bird's second
CLOCK_STEP = 1  # the game's clock counts whole milliseconds
QUIET = 2000  # long enough for a bird's one-second tick to have come, had it not been held

# The key that answers the dialog from the keyboard: Enter presses the focused Yes. Firefox takes
# no Enter or Space that its automation makes as a press of the focused button (a person's keys
# do press it): there Escape answers, which plays on just the same.
PLAY_ON_KEYS = {'firefox': 'Escape'}

ANSWER_TEXT = """
return {title: document.getElementById('dialog-title').textContent,
        lines: document.getElementById('dialog-text').innerText.split('\\n'),
        answers: [...document.querySelectorAll('#dialog button')].map((b) => b.textContent),
        focused: document.activeElement.textContent};
"""

DIALOG_OPEN = "return document.getElementById('dialog').open"
MISS_COUNT = '#field input[aria-labelledby=scene-Label2]'
FOCUSED = 'return document.activeElement.textContent'
# The focused counter by its label, with its selection: where it begins and ends, and its text.
FOCUSED_COUNTER = """
const counter = document.activeElement;
return [document.getElementById(counter.getAttribute('aria-labelledby'))?.textContent,
        counter.selectionStart, counter.selectionEnd, getSelection().toString()];
"""


# As the game takes the page over, the keyboard visits a counter of the game area and comes back
# (start.js), and after each of those moves the game's words wait for a screen reader to say
# where the focus went: what is said meanwhile is given together, as one line.
OFF_THE_COUNTER = "return document.activeElement !== document.querySelector('#field input')"
FOCUS_SETTLES = 250  # ms after a move of the focus


def page_clock_passed(page, milliseconds):
    """Whether, within PATIENCE, the page's clock went that far on from now."""
    now = page.run('return pageClock()')
    return wait_for(lambda: page.run('return pageClock()') >= now + milliseconds, PATIENCE)


def keyboard_settled(page):
    """Whether, within PATIENCE, the keyboard came back from its visit to a counter and the words
    that wait after a move have had their time: from then on each phrase is given as it is said."""
    return (wait_for(lambda: page.run(OFF_THE_COUNTER), PATIENCE)
            and page_clock_passed(page, FOCUS_SETTLES))


def shoot_ten_birds(page, last=None):
    """Shoots every bird that comes up, reloading whenever the bar runs short, until the tenth
    kill brings up the dialog or the round's time is up; whether the dialog came. Given the index
    of a bird's element, the tenth kill waits for that bird."""
    deadline = time.monotonic() + ROUND_LENGTH
    while not page.run(DIALOG_OPEN) and time.monotonic() < deadline:
        view = page.run(VIEW)
        if view['bar'] < 20:
            page.press(*page.run(CENTRE, '#field button'))
        point = page.run(BIRD_POINT, last if view['kills'] == '9' else None)
        if point:
            page.press(*point)
        else:
            time.sleep(0.02)
    return page.run(DIALOG_OPEN)


class PageTest(unittest.TestCase):
    def setUp(self):
        url = self.enterContext(served(SITE, WATCH_FROM_THE_START))
        self.page = self.enterContext(ENGINES[ENGINE](PIXEL_RATIO))
        self.page.get(url)
        self.assertTrue(wait_for(lambda: self.seen('scene'), STARTUP), 'the scene never showed')
        # The page shows its scene before the game's code runs: the presses below are to find it
        # playing, as the presses before it are kept and tested on their own (test_phone.py).
        self.assertTrue(wait_for(lambda: self.page.run(PLAYING), STARTUP), 'the game never started')
        self.screenshot('start')

    def tearDown(self):
        self.assertEqual(self.page.run('return pageErrors'), [], 'the page reported errors')
        self.assertIn(self.page.console(), ([], None), 'the page wrote to the console')

    def screenshot(self, moment):
        if SCREENSHOTS:
            name = f'{ENGINE}-{PIXEL_RATIO}x-{self._testMethodName}-{moment}.png'
            self.page.screenshot(os.path.join(SCREENSHOTS, name))

    def seen(self, moment):
        """When the page first came to that moment (see WATCH_FROM_THE_START), or None."""
        return self.page.run('return seen[arguments[0]]', moment)

    def wait_on_the_page_clock(self, since, milliseconds):
        """Waits until the page's clock is that far past one of its moments."""
        self.assertTrue(wait_for(lambda: self.page.run(
            'return pageClock() - seen[arguments[0]] >= arguments[1]', since, milliseconds),
            PATIENCE), f'the page clock stood still after {since}')

    def view(self):
        return self.page.run(VIEW)

    def press_at(self, point, **kwargs):
        self.page.press(*point, **kwargs)

    def press_on(self, selector):
        self.press_at(self.page.run(CENTRE, selector))

    def empty_field_point(self):
        point = self.page.run(EMPTY_FIELD_POINT)
        self.assertIsNotNone(point, 'birds up in both corners of the field')
        return point

    def dialog_open(self):
        return self.page.run(DIALOG_OPEN)

    def shoot_ten_birds(self):
        self.assertTrue(shoot_ten_birds(self.page), 'ten kills never brought up the dialog')
        self.screenshot('dialog')

    def test_start_shows_the_status_area_with_both_counts_at_zero(self):
        self.assertEqual(self.view(), {
            'labels': ['Killed:', 'Missed:'], 'button': 'Load Gun', 'kills': '0', 'misses': '0',
            'bar': 67, 'pictures': []})
        self.assertEqual(self.page.run("return document.getElementById('caption').textContent"),
                         'Zappling')

    def test_every_primary_press_on_the_field_shortens_the_bar(self):
        point = self.empty_field_point()
        for press, bar in (({}, 60),  # 905 twips
                           ({'count': 2}, 47),  # both presses of a double click: 705 twips
                           ({'button': 'right'}, 47)):
            with self.subTest(**press):
                self.press_at(point, **press)
                self.assertEqual(self.view()['bar'], bar)

    def test_a_counter_that_the_keyboard_reaches_shows_its_count_unselected(self):
        # A screen reader would say the count "selected".
        for counter in ('Killed:', 'Missed:'):
            with self.subTest(counter):
                self.page.key('Tab')
                self.assertEqual(self.page.run(FOCUSED_COUNTER), [counter, 0, 0, ''])

    def test_load_gun_lengthens_the_bar_and_is_no_shot(self):
        self.press_on('#field button')
        self.assertEqual(self.view()['bar'], 133)  # 2000 twips

    def test_the_first_bird_comes_up_one_and_a_half_seconds_after_the_start(self):
        self.assertTrue(wait_for(lambda: self.seen('bird'), PATIENCE), 'no bird came up')
        # The page's clock starts with the page, before the game's timers can: no bird before
        # 1.5 s on it, however long the engine took to start. The scene shows once the timers
        # run, by as much later as a loaded engine takes to build it: the bird's lateness counts
        # from there.
        self.assertGreaterEqual(self.page.run('return seen.bird'), FIRST_BIRD)
        self.assertLess(self.page.run('return seen.bird - seen.scene'), FIRST_BIRD + LATE)
        self.assertEqual(len(self.view()['pictures']), 1)

    def test_a_press_after_a_birds_second_misses_it_however_late_its_tick_comes(self):
        # The desktop delivers the ticks due before a press first; so must a page on a busy phone,
        # whose timeouts come late.
        counts = self.page.run(PRESS_ON_A_BIRD_AFTER_ITS_SECOND)
        self.assertEqual(counts, {'kills': 0, 'misses': 1},
                         'a press after the bird\'s second still hit it')

    def test_earlier_elements_of_the_scene_lie_in_front_of_later_ones(self):
        stacking = self.page.run(WRONGLY_STACKED)
        self.assertGreater(stacking['overlapping'], OVERLAPPING_POINTS,
                           'too few points where nodes lie one over another were judged')
        self.assertEqual(stacking['wrong'], [],
                         'points (x, y, the element in front, the node shown) stacked wrongly')

    def test_a_bird_at_the_windows_edge_is_cut_off_at_the_fields_edge(self):
        self.assertEqual(self.page.run(BIRD_OVER_THE_FRAME), [],
                         'points beyond the field where the bird is drawn')

    def test_the_tenth_kill_waits_for_an_answer_and_the_keyboard_plays_on_with_fresh_counts(self):
        # The keyboard goes back from the dialog where it was: here on Load Gun.
        self.page.run("document.querySelector('#field button').focus()")
        self.shoot_ten_birds()
        answer = self.page.run(ANSWER_TEXT)
        self.assertEqual(answer['title'], 'Congratulations')
        self.assertEqual(answer['lines'][0], 'Herzlichen Glückwunsch, Sie haben es geschafft.')
        self.assertRegex(answer['lines'][1], r'^Ihre Highscore beträgt 10-\d+ = [ -]\d+$')
        self.assertEqual(answer['lines'][2:], ['Wollen Sie noch ein Spiel?'])
        self.assertEqual(answer['answers'], ['Yes', 'No'])  # the browsers speak English here
        self.assertEqual(answer['focused'], 'Yes')

        # While the dialog waits, no tick and no press reaches the game: the bird just shot
        # would have come back within a second.
        shot_last = self.page.run(SHOT_LAST)
        waiting = self.view()
        self.assertEqual(waiting['kills'], '10')
        self.press_at(self.page.run(FIELD_CORNER))
        self.wait_on_the_page_clock('dialog', QUIET)
        self.assertEqual(self.view(), waiting)

        key = PLAY_ON_KEYS.get(ENGINE, 'Enter')
        self.page.key(key)
        self.assertTrue(wait_for(lambda: not self.dialog_open(), PATIENCE), f'{key} left it open')
        # Read as the new round starts: a bird of it may get away from its second on.
        self.assertTrue(wait_for(lambda: [self.view()[count] for count in ('kills', 'misses')]
                                 == ['0', '0'], PATIENCE), 'the new round did not start at 0, 0')
        # By way of the game area, where a screen reader takes the game's keys.
        self.assertTrue(wait_for(lambda: self.page.run(FOCUSED) == 'Load Gun', PATIENCE),
                        'the keyboard did not go back to Load Gun')
        # Once answered, the dialog holds the keyboard no more: a press on a counter takes it,
        # and is no shot.
        self.press_on(MISS_COUNT)
        self.assertTrue(self.page.run(f'return document.activeElement === '
                                      f'document.querySelector({MISS_COUNT!r})'),
                        'a press after the answer left the focus where it was')
        self.assertEqual(self.view()['bar'], waiting['bar'])
        # The ticks held while it waited count to the round that ended, as they would have
        # come behind a desktop's dialog: the bird shot last, whose second ran out meanwhile,
        # came up there, and the new round's clear field hid it. It comes back a second after
        # the answer, not at once.
        came_back = wait_for(lambda: self.page.run(
            'return shown.find(([bird, at]) => bird === arguments[0] && at > seen.answer)?.[1]',
            shot_last), PATIENCE)
        self.assertIsNotNone(came_back, f'bird {shot_last} never came back')
        self.assertGreaterEqual(came_back - self.seen('answer'), UP_TIME - CLOCK_STEP)
        self.assertLess(came_back - self.seen('answer'), UP_TIME + LATE)

    def test_the_dialog_waits_and_plays_on_whichever_bird_takes_the_tenth_kill(self):
        # The dialog waits inside the shot that brought it up: every function between the press
        # and the dialog must be able to set itself aside and resume (waiting_stack.txt), and
        # each bird's own handler is among them only when that bird is shot. A round for each,
        # played on with Yes. A round that fails leaves the page broken for the next: the test
        # ends there, naming the bird.
        for bird in self.page.run(BIRDS):
            self.assertTrue(shoot_ten_birds(self.page, last=bird),
                            f'ten kills never brought up the dialog (the tenth for bird {bird})')
            self.assertTrue(self.page.run(MARKS, bird), f'another bird took bird {bird}\'s kill')
            self.press_on('#dialog-yes')
            self.assertTrue(wait_for(lambda: self.view()['kills'] == '0', PATIENCE),
                            f'Yes did not play on after bird {bird}\'s tenth kill')

    def test_an_audit_finds_nothing_amiss_in_play_nor_in_the_dialog(self):
        self.assertTrue(wait_for(lambda: self.seen('bird'), PATIENCE), 'no bird came up')
        self.assertEqual(audit(self.page), [], 'in play')
        self.shoot_ten_birds()
        self.assertEqual(audit(self.page), [], 'with the dialog open')

    def test_no_ends_the_game_and_the_page_says_how_to_play_again(self):
        self.shoot_ten_birds()
        self.press_on('#dialog button[value=no]')
        ended = "const ended = document.getElementById('ended'); return !ended.hidden && ended.innerText"
        self.assertIn('Reload the page', wait_for(lambda: self.page.run(ended), PATIENCE) or '')
        self.screenshot('ended')

        last = self.view()
        self.press_at(self.page.run(FIELD_CORNER))
        self.wait_on_the_page_clock('answer', QUIET)
        self.assertEqual(self.view(), last)


class BirdPlaceTest(unittest.TestCase):
    def test_a_bird_is_placed_over_the_windows_outer_size_and_cut_off_by_up_to_the_frame(self):
        # As on the desktop, whose window's outer size holds its frame and title bar: a bird
        # drawn far right and far down lies partly beyond the field. The first bird's place is
        # the game's first two draws: a seed whose two are both far along shows it.
        seed = next(seed for seed in itertools.count(1)
                    if min(generator_draws(seed, 2)) >= FAR_DRAW)
        url = self.enterContext(served(
            SITE, WATCH_FROM_THE_START + SCRIPTED_ENTROPY.replace('SEED', str(seed))))
        page = self.enterContext(ENGINES[ENGINE](PIXEL_RATIO))
        page.get(url)
        self.assertTrue(wait_for(lambda: page.run('return seen.bird'), STARTUP + PATIENCE),
                        'no bird came up')
        self.assertTrue(page.run('return seedTaken()'), 'the page took no entropy from the browser')
        placed = page.run(FIRST_BIRD_PLACED)
        for edge, field, outer in zip(('right', 'bottom'), placed['field'], placed['outer']):
            with self.subTest(edge):
                self.assertGreater(placed[edge], field, 'the bird lies within the field')
                self.assertLessEqual(placed[edge], outer, 'the bird lies beyond the outer size')
        self.assertEqual(page.run('return pageErrors'), [], 'the page reported errors')
        self.assertIn(page.console(), ([], None), 'the page wrote to the console')


if __name__ == '__main__':
    SITE = sys.argv.pop(1)
    ENGINE = sys.argv.pop(1)
    unittest.main(verbosity=2)
