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
import unittest
import zlib

sys.dont_write_bytecode = True  # nothing written into the source tree

from browser import CENTRE, ENGLISH, STARTUP, chromium, served, wait_for
from test_page import EMPTY_FIELD_POINT, PATIENCE, PLAYING, VIEW, WATCH_FROM_THE_START, \
    shoot_ten_birds

SITE = None
SCREENSHOTS = os.environ.get('ZAPPLING_SCREENSHOTS')

# Everything the page says through its status node, in order.
WATCH_WHAT_IS_SAID = """
window.said = [];
new MutationObserver((changes, observer) => {
  const status = document.getElementById('status');
  if (!status) return;
  observer.disconnect();
  new MutationObserver(() => said.push(status.textContent)).observe(status, {childList: true});
}).observe(document, {childList: true, subtree: true});
"""

# Roles of nodes that a screen reader reads as one thing, by their name and value, and of those
# that hold such nodes; text of its own (a label's caption) stands in a node without a role.
READ_AS_ONE = {'heading', 'textbox', 'button', 'progressbar', 'image', 'status'}
HOLDERS = {'main', 'alertdialog'}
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
        ('StaticText', 'Killed:', None),  # the labels' captions
        ('StaticText', 'Missed:', None),
        ('textbox', 'Killed:', view['kills']),  # each counter named by its label, with its count
        ('textbox', 'Missed:', view['misses']),
        ('button', 'Load Gun', None),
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
        return next(p['value']['value'] for p in node['properties'] if p['name'] == 'live')
    return node.get('value', {}).get('value')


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

# The controls, in the order in which the keyboard reaches them from the start of the page.
KEYBOARD_ORDER = ['Killed:', 'Missed:', 'Load Gun']
FOCUS_RING = 2  # CSS px outside a control where its focus shows


class AccessibilityTest(unittest.TestCase):
    @contextlib.contextmanager
    def session(self, languages=ENGLISH):
        """The site served and playing in a fresh Chromium that speaks those languages; on
        leaving, the page must have reported no error and logged nothing to its console."""
        with served(SITE, WATCH_FROM_THE_START + WATCH_WHAT_IS_SAID) as url, \
                chromium(languages=languages) as page:
            self.page = page
            page.get(url)
            self.assertTrue(wait_for(lambda: page.run(PLAYING), STARTUP), 'the game never started')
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

    def test_the_bar_reads_its_shots_and_a_reload_is_said_without_moving_the_focus(self):
        # What the player does, then the shots left as a screen reader reads the bar, and what
        # it is told at once.
        steps = (('Load Gun', 20, '20 shots left', 'Ammunition: 20 shots left'),
                 ('a shot', 19, '19 shots left', None))  # a shot on its own says nothing
        with self.session() as page:
            for action, shots, words, said in steps:
                with self.subTest(action):
                    before = page.run('return said.length')
                    page.run("document.querySelector('#field button').focus()")
                    page.press(*page.run(CENTRE, '#field button') if action == 'Load Gun'
                               else page.run(EMPTY_FIELD_POINT))
                    self.assertTrue(wait_for(lambda: value(node_of(page, 'progressbar')) == shots,
                                             PATIENCE), node_of(page, 'progressbar'))
                    # DevTools leaves the value's words out of its tree (as an empty valuetext):
                    # they are read from the node that holds them.
                    self.assertEqual(page.run("return document.querySelector('[role=progressbar]')"
                                              ".getAttribute('aria-valuetext')"), words)
                    if said:
                        self.assertIn(said, page.run('return said.slice(arguments[0])', before))
                    self.assertEqual(page.run(FOCUSED)[0], 'Load Gun')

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

    def test_the_dialog_is_an_alert_named_by_its_title_that_answers_in_the_browsers_language(self):
        with self.session('de-DE,de') as page:
            self.assertTrue(shoot_ten_birds(page), 'ten kills never brought up the dialog')
            dialog = node_of(page, 'alertdialog')
            self.assertEqual(dialog['name']['value'], 'Congratulations')
            self.assertRegex(dialog['description']['value'],
                             r'^Herzlichen Glückwunsch, Sie haben es geschafft.\s+'
                             r'Ihre Highscore beträgt 10-\d+ = -?\d+\s+'
                             r'Wollen Sie noch ein Spiel[?]$')
            # Modal: the rest of the page is not offered while it waits.
            self.assertEqual(read_aloud(page), [('alertdialog', 'Congratulations', None),
                                                ('StaticText', 'Congratulations', None),
                                                ('button', 'Ja', None),
                                                ('button', 'Nein', None)])
            self.assertEqual(page.run(FOCUSED)[0], 'Ja')
            # Each in its own language, for a screen reader to say it so.
            self.assertEqual(page.run(
                "return ['#dialog-text', '#dialog-yes', '#dialog-no'].map("
                "(s) => document.querySelector(s).closest('[lang]').lang)"), ['de'] * 3)


if __name__ == '__main__':
    SITE = sys.argv.pop(1)
    unittest.main(verbosity=2)
