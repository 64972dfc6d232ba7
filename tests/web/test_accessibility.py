#!/usr/bin/python3
"""The page as assistive technology and a high-contrast theme meet it, in headless Chromium: its
accessibility tree as a screen reader gets it (DevTools' Accessibility domain), the page under
forced colours as Windows' high-contrast themes set them, and the dialog in the browser's
language. The audit by axe-core runs in every engine, in test_page.py.

Usage: test_accessibility.py <site folder> [unittest arguments]
With ZAPPLING_SCREENSHOTS=<folder> the tests leave their screenshots there."""
import base64
import contextlib
import os
import re
import struct
import sys
import time
import unittest
import zlib

sys.dont_write_bytecode = True  # nothing written into the source tree

from browser import CENTRE, ENGLISH, STARTUP, chromium, served, wait_for
from test_page import BIRD_POINT, EMPTY_FIELD_POINT, PATIENCE, PLAYING, VIEW, \
    FOCUS_SETTLES, WATCH_FROM_THE_START, keyboard_settled, page_clock_passed, shoot_ten_birds

SITE = None
SCREENSHOTS = os.environ.get('ZAPPLING_SCREENSHOTS')

# What a screen reader gets from the page's status line, in order: its text as each task leaves it
# (the accessibility tree is brought up to date between tasks), where that text has changed (a
# live region set again to the text it holds says nothing), each with the player's input that the
# task answered ('pointerdown', 'click'), or null where the game's own clock said it, and when
# (on pageClock).
WATCH_WHAT_IS_SAID = """
window.said = [];
let answering = null;
for (const input of ['pointerdown', 'click']) {
  addEventListener(input, () => { answering = input; }, true);
  addEventListener(input, () => { answering = null; });
}
new MutationObserver((changes, observer) => {
  const status = document.getElementById('status');
  if (!status) return;
  observer.disconnect();
  let last = status.textContent;
  new MutationObserver(() => {
    if (status.textContent === last) return;
    last = status.textContent;
    said.push([last, answering, pageClock()]);
  }).observe(status, {childList: true, characterData: true, subtree: true});
}).observe(document, {childList: true, subtree: true});
"""

# As a busy phone runs it: a bird comes up, the page is kept busy until that bird's second is
# over, and Load Gun is clicked in the same task.
CLICK_ON_LOAD_GUN_AFTER_A_BIRDS_SECOND = """
const field = document.getElementById('field');
return new Promise((clicked) => new MutationObserver((changes, observer) => {
  if (!changes.some((change) => change.target.matches('img') && !change.target.hidden)) return;
  observer.disconnect();
  const cameAt = zappling.now();
  while (zappling.now() < cameAt + 1100) {}  // busy past the bird's second
  field.querySelector('button').click();
  clicked();
}).observe(field, {subtree: true, attributes: true, attributeFilter: ['hidden']}));
"""
STATUS = "return document.getElementById('status').textContent"
# The keyboard sent to visit a counter and come back to the field, as after the dialog, noting
# when it comes back (movedBack, on pageClock); how many sayings came before.
FOCUS_VISITS_THE_COUNTER = """
const field = document.getElementById('field');
field.addEventListener('focus', () => { window.movedBack = pageClock(); });
zappling.focusWithinTheArea(field);
return said.length;
"""
LATER = 1500  # ms in which anything put off by a press would have been said
SLOWEST_PACE = 10  # a bird up ten seconds
PAUSED = "const notice = document.getElementById('paused'); return !!notice && !notice.hidden"
# ms for a screen reader to read "Killed: 10" from the status line and say it
HEARD_BEFORE_THE_DIALOG = 700

# Roles of nodes that a screen reader reads as one thing, by their name and value, and of those
# that hold such nodes; text of its own (a label's caption) stands in a node without a role.
READ_AS_ONE = {'heading', 'textbox', 'button', 'progressbar', 'image'}
HOLDERS = {'main', 'dialog', 'status'}
NO_ROLE = 'generic'

PICTURE_NAMES = {'bird': 'Bird', 'marker': 'Shot bird'}


def as_read(view):
    """What a screen reader is to read, in its order, while the page shows `view` (test_page's
    VIEW) and nobody has shot yet: each element's role, name and value."""
    pictures = [('image', PICTURE_NAMES[re.search(r'(\w+?)(@2x)?[.]webp$', source)[1]], None)
                for source, _, _ in view['pictures']]
    return [
        ('main', 'Zappling', None),  # the window, named by its title bar
        ('heading', 'Zappling', None),  # its title bar
        # Each caption, then the counter that it names, read with its count.
        ('StaticText', 'Killed:', None),
        ('textbox', 'Killed:', view['kills']),
        ('StaticText', 'Missed:', None),
        ('textbox', 'Missed:', view['misses']),
        ('button', 'Load Gun', None),
        # The bar stands in a status bar, as the desktop's does, whose steps a screen reader
        # leaves unsaid; that status bar says nothing itself (it is not live).
        ('status', '', None),
        ('progressbar', 'Ammunition', 10),  # the shots left
        *pictures,  # those that are up, from the front to the back
        ('status', '', 'polite'),  # what happens in play: its value is how it is said
    ]


def accessibility_tree(page):
    """The page's accessibility tree: its nodes by id, and its root."""
    nodes = {node['nodeId']: node for node in page.cdp('Accessibility.getFullAXTree', {})['nodes']}
    return nodes, next(node for node in nodes.values() if 'parentId' not in node)


def role(node):
    return node['role']['value']


def value(node):
    if role(node) == 'status':
        return ax_property(node, 'live')
    return node.get('value', {}).get('value')


def ax_property(node, name):
    """A property that the accessibility tree gives a node ('live', 'valuemax', ...), or None."""
    return next((p['value']['value'] for p in node.get('properties', []) if p['name'] == name),
                None)


def read_aloud(page):
    """The page as a screen reader reads it, in its reading order: (role, name, value) of each
    node that it reads as one thing, and of text that stands on its own."""
    nodes, root = accessibility_tree(page)
    read = []

    def visit(node, holder_role):
        # An ignored node is none to a screen reader, but what it holds may be.
        offered = not node.get('ignored')
        if offered and (role(node) in READ_AS_ONE | HOLDERS or
                        role(node) == 'StaticText' and holder_role == NO_ROLE):
            read.append((role(node), node['name']['value'], value(node)))
        if role(node) not in READ_AS_ONE:
            for child in node.get('childIds', []):
                visit(nodes[child], role(node) if offered else holder_role)

    for child in root['childIds']:
        visit(nodes[child], role(root))
    return read


def node_of(page, wanted_role):
    nodes, _ = accessibility_tree(page)
    return next(node for node in nodes.values()
                if role(node) == wanted_role and not node.get('ignored'))


def png_pixels(png):
    """A PNG screenshot's pixels, as Chromium writes them (8 bits a channel, RGB or RGBA, not
    interlaced): rows of (red, green, blue)."""
    width, height, _, colour_type = struct.unpack('>IIBB', png[16:26])
    channels = {2: 3, 6: 4}[colour_type]
    data, at = b'', 8
    while at < len(png):
        length, kind = struct.unpack('>I4s', png[at:at + 8])
        if kind == b'IDAT':
            data += png[at + 8:at + 8 + length]
        at += 12 + length
    raw, stride = zlib.decompress(data), width * channels
    rows, above = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)  # each row begins with the kind of its filter
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            corner = above[x - channels] if x >= channels else 0
            line[x] = (line[x] + unfiltered(kind, left, above[x], corner)) & 0xFF
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, channels)])
        above = line
    return rows


def unfiltered(kind, left, above, corner):
    """What PNG's row filter of that kind subtracted from a byte."""
    if kind == 4:  # Paeth: whichever neighbour is nearest to left + above - corner
        guess = left + above - corner
        return min((left, above, corner), key=lambda n: abs(guess - n))
    return (0, left, above, (left + above) // 2)[kind]


# Where an element stands in the viewport, in whole CSS pixels.
RECTANGLE = """
const r = document.querySelector(arguments[0]).getBoundingClientRect();
return [r.left, r.top, r.right, r.bottom].map(Math.round);
"""

# What the keyboard's focus is on, as a player knows it: a counter by its label, a button by its
# caption.
FOCUSED = """
const focused = document.activeElement;
const label = document.getElementById(focused.getAttribute('aria-labelledby'));
const r = focused.getBoundingClientRect();
return [(label ?? focused).textContent, ...[r.left, r.top, r.right, r.bottom].map(Math.round)];
"""

# The points of the viewport, in whole CSS pixels, where the marker lies in front of everything,
# or null while it is hidden.
MARKER_POINTS = """
const marker = [...document.querySelectorAll('#field img')]
    .find((picture) => picture.dataset.singleSize.includes('marker'));
if (marker.hidden) return null;
const r = marker.getBoundingClientRect();
const points = [];
for (let y = Math.ceil(r.top); y < Math.floor(r.bottom); y++)
  for (let x = Math.ceil(r.left); x < Math.floor(r.right); x++)
    if (document.elementFromPoint(x + 0.5, y + 0.5) === marker) points.push([x, y]);
return points;
"""
# Whether the marker's picture is drawn (start_scene.cpp), its width as it came, and the files
# of the marker's that the page has received.
MARKER_FILE = """
const marker = [...document.querySelectorAll('#field img')]
    .find((picture) => picture.dataset.singleSize.includes('marker'));
return [marker.classList.contains('loaded'), marker.naturalWidth,
        performance.getEntriesByType('resource').map((entry) => entry.name)
            .filter((name) => /marker/.test(name))];
"""
HELD = 3600  # seconds: a file held back for longer than any test takes
FULL_GUN = 20  # shots: the bar reads the shots left out of these
# What the ammunition bar says in words.
BAR_WORDS = "return document.querySelector('[role=progressbar]').getAttribute('aria-valuetext')"

# The controls, in the order in which the keyboard reaches them from the start of the page.
KEYBOARD_ORDER = ['Killed:', 'Missed:', 'Load Gun']
FOCUS_RING = 2  # CSS px outside a control where its focus shows


class AccessibilityTest(unittest.TestCase):
    @contextlib.contextmanager
    def session(self, languages=ENGLISH, slow=None, playing=True):
        """The site served (holding back the files in `slow` that many seconds) and open in a
        fresh Chromium that speaks those languages, the game playing unless told otherwise; on
        leaving, the page must have reported no error and logged nothing to its console."""
        with served(SITE, WATCH_FROM_THE_START + WATCH_WHAT_IS_SAID, slow) as url, \
                chromium(languages=languages) as page:
            self.page = page
            page.get(url)
            self.assertTrue(wait_for(lambda: page.run('return seen.scene'), STARTUP),
                            'the scene never showed')
            if playing:
                self.assertTrue(wait_for(lambda: page.run(PLAYING), STARTUP),
                                'the game never started')
            yield page
            self.assertEqual(page.run('return pageErrors'), [], 'the page reported errors')
            self.assertEqual(page.console(), [], 'the page wrote to the console')

    def test_a_screen_reader_reads_each_element_in_order_by_its_name_with_its_value(self):
        with self.session() as page:
            # A bird is up for a second and the counts change as play goes on: the tree is read
            # until it is read at a moment when a bird is up, and compared with what the page
            # showed then.
            last = {}

            def read_with_a_bird_up():
                last['read'], last['shown'] = read_aloud(page), page.run(VIEW)
                return last['shown']['pictures'] and last['read'] == as_read(last['shown'])

            if not wait_for(read_with_a_bird_up, PATIENCE):
                self.assertEqual(last['read'], as_read(last['shown']))
                self.fail('no bird came up')

    def test_before_the_code_comes_the_start_scene_reads_as_the_game_will(self):
        # The page's own HTML shows the start scene; with the WebAssembly held back it stands
        # alone, and a screen reader reads what it wrote: the same as the game's own views.
        with self.session(slow={'index.wasm': HELD}, playing=False) as page:
            shown = page.run(VIEW)
            wait_for(lambda: read_aloud(page) == as_read(shown), PATIENCE)
            self.assertEqual(read_aloud(page), as_read(shown))
            self.assertEqual(page.run(BAR_WORDS), '10 shots left')
            self.assertEqual(ax_property(node_of(page, 'progressbar'), 'valuemax'), FULL_GUN)
            # The counters show the counts: nobody types into them.
            counters = [node for node in accessibility_tree(page)[0].values()
                        if role(node) == 'textbox']
            self.assertEqual([ax_property(counter, 'readonly') for counter in counters],
                             [True, True])
            self.assertFalse(page.run(PLAYING), 'the code came')

    def heard(self, since, answering_the_player=True):
        """What the status line has said since that many sayings: in answer to the player's
        input, or on the game's own clock."""
        return [words for words, answering, _ in self.page.run('return said.slice(arguments[0])', since)
                if answering_the_player is None or bool(answering) == answering_the_player]

    def wait_until_no_bird_is_up(self):
        """Once no bird is up, none can get away for a second: nothing is due with a press."""
        self.assertTrue(wait_for(lambda: not self.page.run(VIEW)['pictures'], PATIENCE),
                        'birds up all the time')

    def pause_with_no_bird_up(self):
        """Paused at a moment with no bird up; again, if a bird came up as the pause was pressed."""
        for _ in range(10):
            self.wait_until_no_bird_is_up()
            self.page.key('p')
            self.assertTrue(wait_for(lambda: self.page.run(PAUSED), PATIENCE), 'no pause')
            if not self.page.run(VIEW)['pictures']:
                return
            self.page.key('p')
        self.fail('a bird came up at every pause')

    def test_the_bar_reads_its_shots_and_each_reload_is_said_without_moving_the_focus(self):
        # What the player does, then the shots left as a screen reader reads the bar, and what
        # it is told at once.
        steps = (('Load Gun', FULL_GUN, '20 shots left', ['Ammunition: 20 shots left']),
                 ('a shot', 19, '19 shots left', []),  # a shot on its own says nothing
                 # The same words again, heard again.
                 ('Load Gun again', FULL_GUN, '20 shots left', ['Ammunition: 20 shots left']))
        with self.session() as page:
            self.assertTrue(keyboard_settled(page))  # what the steps say, each on its own
            # At the slowest pace, once no bird is up, none can get away for ten seconds: the
            # steps come well within them, and nothing but what they say comes between them.
            # Slowed while paused with no bird up: at that pace, a moment with none up may not
            # come for minutes.
            self.pause_with_no_bird_up()
            for _ in range(SLOWEST_PACE - 1):
                page.key('+')
            page.key('p')
            first = page.run('return said.length')
            for action, shots, words, said in steps:
                with self.subTest(action):
                    if action == 'Load Gun again':
                        self.assertEqual(page.run(STATUS), steps[0][3][0],
                                         'the line holds other words: a miss came between')
                    before = page.run('return said.length')
                    page.run("document.querySelector('#field button').focus()")
                    page.press(*page.run(CENTRE, '#field button') if action.startswith('Load Gun')
                               else page.run(EMPTY_FIELD_POINT))
                    self.assertTrue(wait_for(lambda: value(node_of(page, 'progressbar')) == shots,
                                             PATIENCE), node_of(page, 'progressbar'))
                    # DevTools leaves the value's words out of its tree (as an empty valuetext):
                    # they are read from the node that holds them.
                    self.assertEqual(page.run(BAR_WORDS), words)
                    # Out of a full gun's shots, whatever is left.
                    self.assertEqual(ax_property(node_of(page, 'progressbar'), 'valuemax'),
                                     FULL_GUN)
                    self.assertEqual([words.strip() for words in self.heard(before)], said)
                    self.assertEqual(page.run(FOCUSED)[0], 'Load Gun')
            # Nor was anything of theirs said later, on the game's clock (a miss is none of
            # theirs): the words of both reloads, and nothing else.
            self.wait_on_the_page_clock(LATER)
            self.assertEqual([words.strip() for words in self.heard(first, None)
                              if not re.fullmatch(r'(Missed: \d+(\. )?)+', words.strip())],
                             [said for *_, words in steps for said in words])

    def wait_on_the_page_clock(self, milliseconds):
        self.assertTrue(page_clock_passed(self.page, milliseconds), 'the page clock stood still')

    def test_what_one_task_says_is_heard_as_one_phrase(self):
        # One task can hold more than one turn of play: a bird's second ran out while the page
        # was busy, and the click on Load Gun that comes then is judged after the tick already
        # due. A second phrase set in the task would replace the first before a screen reader
        # read it.
        with self.session() as page:
            page.run(CLICK_ON_LOAD_GUN_AFTER_A_BIRDS_SECOND)
            self.assertTrue(wait_for(lambda: any('Ammunition' in words
                                                 for words in self.heard(0, None)), PATIENCE))
            self.assertRegex(self.heard(0, None)[-1],
                             r'^(Missed: \d+\. )+Ammunition: 20 shots left$')

    def test_what_a_key_says_as_it_brings_the_keyboard_back_waits_for_the_move(self):
        # The keyboard visits a counter and comes back, at a key or a second later, as after the
        # dialog: what the key has the game say comes only once a screen reader has had the time
        # to say where the focus went, which would cut those words off.
        with self.session() as page:
            self.assertTrue(keyboard_settled(page))
            before = page.run(FOCUS_VISITS_THE_COUNTER)
            page.key('h')
            key_list = lambda: [at for words, _, at in page.run('return said.slice(arguments[0])',
                                                                 before)
                                if words.startswith('Keys:')]
            self.assertTrue(wait_for(key_list, PATIENCE), 'H said nothing')
            self.assertEqual(page.run('return document.activeElement.id'), 'field')
            self.assertGreaterEqual(key_list()[0] - page.run('return movedBack'), FOCUS_SETTLES)

    def test_a_miss_a_kill_and_an_empty_gun_are_heard_when_they_happen(self):
        with self.session() as page:
            # The first bird, left alone, gets away.
            self.assertTrue(wait_for(lambda: any(re.search(r'\bMissed: [1-9]', words)
                                                 for words in self.heard(0, False)), PATIENCE),
                            'no miss was heard')
            # The shots left when a bird is shot, and what must be heard in answer before the
            # kill, in one phrase with it: when the last shot kills, the empty gun. A bird whose
            # second ran out just before the press is said first.
            for case, shots, before in (('a kill', 10, ''),
                                        ('the last shot, a kill', 1, 'Ammunition: empty. ')):
                with self.subTest(case):
                    heard, kills = self.shoot_a_bird_with(shots)
                    self.assertEqual(len(heard), 1, f'not one phrase: {heard}')
                    self.assertRegex(heard[0], rf'^(Missed: \d+\. )*{before}Killed: {kills}$')

    def shots_left(self):
        return self.page.run("return Number(document.querySelector('[role=progressbar]')"
                             ".getAttribute('aria-valuenow'))")

    def shoot_a_bird_with(self, shots):
        """Fires at the field until that many shots are left, then at a bird, until one is shot
        (a bird can get away before the press comes, and the gun is then loaded again): the
        phrases heard in answer to the press that shot it, and the kill count it made."""
        page = self.page
        deadline = time.monotonic() + PATIENCE
        while time.monotonic() < deadline:
            kills, left = page.run(VIEW)['kills'], self.shots_left()
            if left < shots:
                page.press(*page.run(CENTRE, '#field button'))
                continue
            point = page.run(EMPTY_FIELD_POINT if left > shots else BIRD_POINT)
            if not point:
                time.sleep(0.02)
                continue
            before = page.run('return said.length')
            page.press(*point)
            if left == shots and page.run(VIEW)['kills'] != kills:
                return self.heard(before), page.run(VIEW)['kills']
        self.fail('no bird was shot')

    def test_under_forced_colours_the_bar_and_the_focus_stay_visible(self):
        with self.session() as page:
            page.cdp('Emulation.setEmulatedMedia',
                     {'features': [{'name': 'forced-colors', 'value': 'active'}]})
            self.assertTrue(page.run("return matchMedia('(forced-colors: active)').matches"))
            background = self.colour('backgroundColor', '#field')  # the system's Canvas
            left, top, right, bottom = page.run(RECTANGLE, '#field .shape.filled')
            shown = self.capture('forced-colours')
            # Inside the fill, off its edges, where no bird can show: the fill lies in front.
            self.assertEqual({shown[y][x] for y in range(top + 2, bottom - 2)
                              for x in range(left + 2, right - 2)},
                             {self.colour('color', '#field .label')},  # the captions' colour
                             'the fill is not drawn in the system text colour')

            for expected in KEYBOARD_ORDER:
                with self.subTest(expected):
                    page.key('Tab')
                    name, left, top, right, bottom = page.run(FOCUSED)
                    self.assertEqual(name, expected)
                    shown = self.capture(f'forced-colours-focus-{expected}')
                    ring = [(left - FOCUS_RING, (top + bottom) // 2),
                            (right + FOCUS_RING - 1, (top + bottom) // 2),
                            ((left + right) // 2, top - FOCUS_RING),
                            ((left + right) // 2, bottom + FOCUS_RING - 1)]
                    focus = self.colour('outlineColor', ':focus')
                    self.assertNotEqual(focus, background)
                    self.assertEqual({shown[y][x] for x, y in ring}, {focus},
                                     'the focus does not show all round')

    def colour(self, property, selector):
        """A colour of the element that the selector picks, as (red, green, blue)."""
        value = self.page.run('return getComputedStyle(document.querySelector(arguments[0]))'
                              '[arguments[1]]', selector, property)
        return tuple(map(int, re.findall(r'\d+', value)[:3]))

    def capture(self, name):
        """The viewport's pixels, left as a screenshot where screenshots are asked for."""
        png = base64.b64decode(self.page.cdp('Page.captureScreenshot', {'format': 'png'})['data'])
        if SCREENSHOTS:
            with open(os.path.join(SCREENSHOTS, f'chromium-{name}.png'), 'wb') as file:
                file.write(png)
        return png_pixels(png)

    def test_the_dialog_named_by_its_title_comes_after_the_words_and_answers_in_the_language(self):
        # The browser's languages, and its answers and their language; the prompt is German in
        # each. A language tag's region is no language of its own: Swiss German is German,
        # Canadian French French, before the English that comes after it.
        for languages, yes, no, language in (('de-DE,de', 'Ja', 'Nein', 'de'),
                                             ('de-CH', 'Ja', 'Nein', 'de'),
                                             ('fr-CA,en', 'Oui', 'Non', 'fr'),
                                             (ENGLISH, 'Yes', 'No', 'en')):
            with self.subTest(languages), self.session(languages) as page:
                self.assertTrue(shoot_ten_birds(page), 'ten kills never brought up the dialog')
                # The tenth kill is said before it, in time to be heard whole: the dialog's
                # focus would cut the words off, and the page behind it says nothing.
                tenth = [at for words, _, at in page.run('return said')
                         if re.search(r'\bKilled: 10$', words)]
                self.assertEqual(len(tenth), 1, page.run('return said'))
                self.assertGreaterEqual(page.run('return seen.dialog') - tenth[0],
                                        HEARD_BEFORE_THE_DIALOG)
                dialog = node_of(page, 'dialog')
                self.assertEqual(dialog['name']['value'], 'Congratulations')
                self.assertRegex(dialog['description']['value'],
                                 r'^Herzlichen Glückwunsch, Sie haben es geschafft.\s+'
                                 r'Ihre Highscore beträgt 10-\d+ = -?\d+\s+'
                                 r'Wollen Sie noch ein Spiel[?]$')
                # Modal: the rest of the page is not offered while it waits, once a screen
                # reader has heard the focus enter the dialog from it.
                alone = [('dialog', 'Congratulations', None),
                         ('StaticText', 'Congratulations', None),
                         ('button', yes, None),
                         ('button', no, None),
                         # The status line stays, saying nothing while the dialog waits, in
                         # the window that its inert title bar names no more.
                         ('main', '', None),
                         ('status', '', 'polite')]
                wait_for(lambda: read_aloud(page) == alone, PATIENCE)
                self.assertEqual(read_aloud(page), alone)
                self.assertEqual(page.run(FOCUSED)[0], yes)
                # Each in its own language, for a screen reader to say it so.
                self.assertEqual(page.run(
                    "return ['#dialog-text', '#dialog-yes', '#dialog-no'].map("
                    "(s) => document.querySelector(s).closest('[lang]').lang)"),
                    ['de', language, language])

    def test_a_picture_whose_file_has_not_come_draws_nothing_and_keeps_its_name(self):
        # The birds' picture held back, as a slow network would: the marker's is asked for only
        # once that has come (start.js), so a bird shot meanwhile leaves a marker without one.
        with self.session(slow={'pictures/bird.webp': HELD}) as page:
            background = self.colour('backgroundColor', '#field')

            def shoot_and_see_the_marker():
                point = page.run(BIRD_POINT)
                if point:
                    page.press(*point)
                return self.marker_as_shown()

            shown = wait_for(shoot_and_see_the_marker, PATIENCE)
            self.assertTrue(shown, 'no bird was shot')
            points, pixels = shown
            # Its file had not come: the page had neither asked for it nor got it.
            self.assertEqual(page.run(MARKER_FILE), [False, 0, []])
            self.assertEqual({pixels[y][x] for x, y in points}, {background},
                             'something is drawn in the marker\'s box')
            self.assertIn(('image', 'Shot bird', None), read_aloud(page))

    def marker_as_shown(self):
        """The points of the viewport where the marker lies in front and the viewport's pixels
        with it shown, or None while it is not."""
        points = self.page.run(MARKER_POINTS)
        pixels = points and self.capture('marker-without-its-file')
        return points and self.page.run(MARKER_POINTS) == points and (points, pixels)


if __name__ == '__main__':
    SITE = sys.argv.pop(1)
    unittest.main(verbosity=2)
