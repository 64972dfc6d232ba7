#!/usr/bin/python3
"""The page on phones, tablets and large screens, installed and offline, in headless Chromium:
screens and touch emulated through the DevTools protocol, taps as a finger makes them, and the
accessibility audit on each screen.

Usage: test_phone.py <site folder> [unittest arguments]
With ZAPPLING_SCREENSHOTS=<folder> the tests leave screenshots of each screen there."""
import base64
import contextlib
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

sys.dont_write_bytecode = True  # nothing written into the source tree

from browser import CENTRE, STARTUP, audit, chromium, served, wait_for
from test_page import BIRD_POINT, EMPTY_FIELD_POINT, PATIENCE, PLAYING, ROUND_LENGTH, VIEW, \
    WATCH_FROM_THE_START

SITE = None
SCREENSHOTS = os.environ.get('ZAPPLING_SCREENSHOTS')

# name: CSS pixels across and down, device pixels to a CSS pixel, whether a phone or tablet
SCREENS = {
    'phone-portrait': (390, 844, 3, True),
    'phone-landscape': (844, 390, 3, True),
    'small-phone': (360, 640, 2, True),
    'tablet': (820, 1180, 2, True),
    'laptop': (1366, 768, 1, False),
    'desktop-4k': (3840, 2160, 1, False),
    'desktop-4k-at-150-percent': (2560, 1440, 1.5, False),
}
WINDOW = (613, 453)  # the window's own size in CSS pixels: the field with frame and title bar
PICTURE_DENSITY = 2  # the larger pictures are drawn at twice the size
MARGIN = 8  # CSS pixels kept free around the window on a screen too small for it
# The one rule of the accessibility audit that the scene's own sizes break, once the window is
# scaled down to fit a small screen: axe-core's target-size, a control 24 CSS px each way or that
# far from the next. The counters, 19 px high with 24 px between their middles, meet it only at
# their own size; the page keeps the scene's sizes.
SCALED_DOWN_BREAKS = ['target-size']

# Where the window stands on the screen, at what scale, and whether the page could scroll.
FITTED = """
const window_ = document.getElementById('window');
const r = window_.getBoundingClientRect();
const root = document.scrollingElement;
return {left: r.left, top: r.top, right: innerWidth - r.right, bottom: innerHeight - r.bottom,
        scale: r.width / window_.offsetWidth, size: [window_.offsetWidth, window_.offsetHeight],
        scrollable: root.scrollWidth > root.clientWidth || root.scrollHeight > root.clientHeight,
        scrolled: [scrollX, scrollY, visualViewport.offsetLeft, visualViewport.offsetTop],
        zoom: visualViewport.scale,
        magnified: window_.classList.contains('magnified'),
        pictures: [...window_.querySelectorAll('img')].map((p) => p.getAttribute('src'))};
"""

BAR = "return document.querySelector('#field .shape.filled').offsetWidth"

# What the page has asked for of what it loads after its first frame, and which of its files have
# come (the page itself aside).
LOADED = """
return {pictures: [...document.querySelectorAll('#field img')].map((p) => p.getAttribute('src')),
        icon: document.getElementById('icon').getAttribute('href'),
        manifest: !!document.querySelector('link[rel=manifest]'),
        come: performance.getEntriesByType('resource').map((e) => new URL(e.name).pathname)};
"""
# Whether two pictures show the same pixels, as the browser draws them.
SAME_PIXELS = """
const [first, second, answer] = arguments;
const pixels = (source) => new Promise((drawn, failed) => {
  const picture = new Image();
  picture.onload = () => {
    const canvas = Object.assign(document.createElement('canvas'),
                                 {width: picture.naturalWidth, height: picture.naturalHeight});
    const context = canvas.getContext('2d');
    context.drawImage(picture, 0, 0);
    drawn(context.getImageData(0, 0, canvas.width, canvas.height).data);
  };
  picture.onerror = failed;
  picture.src = source;
});
Promise.all([pixels(first), pixels(second)]).then(([a, b]) =>
    answer(a.length > 0 && a.length === b.length && a.every((value, i) => value === b[i])));
"""
SCENE_PICTURES = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(
    os.path.abspath(__file__)))), 'scene', 'pictures')
# Before the game is ready: Load Gun, then presses on a grid across the field (below the status
# area) closer than a bird's size each way, with Load Gun again halfway so that the gun never
# runs empty. The game's clock when they were made.
PRESS_ALL_OVER_THE_FIELD = """
if (zappling.playing) return null;
const field = document.getElementById('field');
const loadGun = field.querySelector('button');
const f = field.getBoundingClientRect();
const points = [];
for (const y of [65, 195, 325]) for (let x = 45; x < f.width; x += 85) points.push([x, y]);
loadGun.click();
points.forEach(([x, y], i) => {
  if (i === Math.floor(points.length / 2)) loadGun.click();
  field.dispatchEvent(new PointerEvent('pointerdown', {
    bubbles: true, button: 0, clientX: f.left + x, clientY: f.top + y}));
});
return zappling.now();
"""
BOTH_IN_THE_TIMELINE = """
return performance.getEntriesByName('first-contentful-paint').length > 0 &&
    performance.getEntriesByName(new URL('index.wasm', location).href).length > 0;
"""
WORKER_REGISTERED = """
navigator.serviceWorker.getRegistration().then((registration) => arguments[0](!!registration));
"""


def centred_across(fitted):
    return fitted['right'] >= 0 and abs(fitted['left'] - fitted['right']) <= 1


class Phone:
    """A page in headless Chromium, on an emulated screen, taking taps."""

    def __init__(self, page):
        self.page = page
        self.cdp = page.driver.execute_cdp_cmd

    def screen(self, width, height, ratio, mobile):
        portrait = height >= width
        self.cdp('Emulation.setDeviceMetricsOverride', {
            'width': width, 'height': height, 'deviceScaleFactor': ratio, 'mobile': mobile,
            'screenOrientation': {'type': 'portraitPrimary' if portrait else 'landscapePrimary',
                                  'angle': 0 if portrait else 90}})
        self.cdp('Emulation.setTouchEmulationEnabled', {'enabled': mobile, 'maxTouchPoints': 5})
        # The page fits its window to the new screen as it hears of the resize, before the next
        # frame: a point looked up sooner lies where the window was.
        self.page.run('return new Promise((done) => '
                      'requestAnimationFrame(() => requestAnimationFrame(done)))')

    def tap(self, *points):
        """Fingers down at the points of the viewport together, then up."""
        touches = [{'x': x, 'y': y, 'id': i} for i, (x, y) in enumerate(points)]
        self.cdp('Input.dispatchTouchEvent', {'type': 'touchStart', 'touchPoints': touches})
        self.cdp('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})

    def tap_on(self, selector):
        self.tap(self.page.run(CENTRE, selector))

    def hide(self):
        """Another tab brought to the front, as a player switches tabs: the page's own target,
        to show it again by."""
        targets = self.cdp('Target.getTargets', {})['targetInfos']
        ours = next(t['targetId'] for t in targets if t['type'] == 'page' and t['attached'])
        other = self.cdp('Target.createTarget', {'url': 'about:blank'})['targetId']
        self.cdp('Target.activateTarget', {'targetId': other})
        return ours

    def show(self, ours):
        self.cdp('Target.activateTarget', {'targetId': ours})

    def screenshot(self, name):
        if SCREENSHOTS:
            shot = self.cdp('Page.captureScreenshot', {'format': 'png'})
            with open(os.path.join(SCREENSHOTS, f'chromium-{name}.png'), 'wb') as file:
                file.write(base64.b64decode(shot['data']))


class PhoneTest(unittest.TestCase):
    @contextlib.contextmanager
    def session(self, screen='phone-portrait', playing=True, **serving):
        """The site served and open in a fresh browser on that screen, the game playing unless
        told otherwise; on leaving, the page must have reported no error."""
        with served(SITE, WATCH_FROM_THE_START, **serving) as url, chromium() as page:
            self.page, self.phone = page, Phone(page)
            self.phone.screen(*SCREENS[screen])
            self.open_page(url, playing)
            yield url
            self.assert_quiet()

    def assert_quiet(self):
        """The page reported no error and wrote nothing to the console."""
        self.assertEqual(self.page.run('return pageErrors'), [], 'the page reported errors')
        self.assertEqual(self.page.console(), [], 'the page wrote to the console')

    def open_page(self, url, playing=True):
        self.page.get(url)
        self.assertTrue(wait_for(lambda: self.page.run('return seen.scene'), STARTUP),
                        'the scene never showed')
        if playing:
            self.assertTrue(wait_for(lambda: self.page.run(PLAYING), STARTUP),
                            'the game never started')
            self.assertTrue(wait_for(lambda: None not in self.loaded()['pictures'], STARTUP),
                            'the pictures were never all asked for')

    def loaded(self):
        return self.page.run(LOADED)

    def fitted(self):
        return self.page.run(FITTED)

    def view(self):
        return self.page.run(VIEW)

    def controlled(self):
        return wait_for(lambda: self.page.run('return !!navigator.serviceWorker.controller'),
                        PATIENCE)

    def test_the_whole_window_fits_each_screen_centred_and_never_blurred(self):
        with self.session():
            for name, (width, height, ratio, mobile) in SCREENS.items():
                with self.subTest(name):
                    self.phone.screen(width, height, ratio, mobile)
                    # Turning the phone or resizing the window fits it again at once.
                    self.assertTrue(wait_for(lambda: centred_across(self.fitted()), 5),
                                    f'not centred across: {self.fitted()}')
                    self.phone.screenshot(name)
                    fitted = self.fitted()
                    self.assertEqual(fitted['size'], list(WINDOW))  # the game's own geometry
                    self.assertFalse(fitted['scrollable'])
                    self.assertGreaterEqual(min(fitted['left'], fitted['top'], fitted['right'],
                                                fitted['bottom']), 0)
                    self.assertLessEqual(abs(fitted['top'] - fitted['bottom']), 1)
                    # On whole device pixels, or every edge inside is smeared across two.
                    for edge in ('left', 'top'):
                        self.assertAlmostEqual(fitted[edge] * ratio, round(fitted[edge] * ratio),
                                               places=3, msg=f'{edge} between device pixels')
                    self.assert_scale_fits(fitted['scale'], width, height, ratio)
                    self.assertEqual(fitted['magnified'], fitted['scale'] * ratio > PICTURE_DENSITY)
                    # The pictures drawn at twice the size wherever a pixel of the window
                    # covers more than one device pixel.
                    self.assertEqual({'@2x' in p for p in fitted['pictures']},
                                     {fitted['scale'] * ratio > 1}, fitted)
                    left_out = SCALED_DOWN_BREAKS if fitted['scale'] < 1 else []
                    self.assertEqual(audit(self.page, left_out), [])

    def assert_scale_fits(self, scale, width, height, ratio):
        fits = min((width - 2 * MARGIN) / WINDOW[0], (height - 2 * MARGIN) / WINDOW[1])
        if fits < 1:
            self.assertAlmostEqual(scale, fits, places=3)  # as large as the screen allows
            return
        # Grown only in steps at which each pixel of the larger pictures covers whole device
        # pixels, as far as the next step would not fit.
        step = PICTURE_DENSITY / ratio
        self.assertLessEqual(scale, fits)
        self.assertGreater(scale + step, fits)
        self.assertTrue(scale == 1 or abs(scale / step - round(scale / step)) < 1e-6, scale)

    def test_a_tap_on_a_bird_kills_it_in_either_orientation(self):
        with self.session():
            for screen in ('phone-portrait', 'phone-landscape'):
                with self.subTest(screen):
                    self.phone.screen(*SCREENS[screen])
                    kills = int(self.view()['kills'])
                    self.assertTrue(wait_for(lambda: self.tap_a_bird() and
                                             int(self.view()['kills']) > kills, PATIENCE),
                                    'no tap hit a bird')
                    self.assertEqual(int(self.view()['kills']), kills + 1)

    def tap_a_bird(self):
        """Taps a bird that is up, reloading first when the bar runs short; whether there was one.
        On a loaded machine a bird's second can end before the tap arrives: a tap then misses."""
        if self.page.run(BAR) < 20:
            self.phone.tap_on('#field button')
        point = self.page.run(BIRD_POINT)
        if point:
            self.phone.tap(point)
        return bool(point)

    def test_ten_kills_by_taps_and_a_tap_on_yes_plays_on_and_nothing_scrolled(self):
        dialog_open = "return document.getElementById('dialog').open"
        with self.session():
            deadline = time.monotonic() + ROUND_LENGTH
            taps = 0
            while not self.page.run(dialog_open) and time.monotonic() < deadline:
                if self.tap_a_bird():
                    taps += 1
                else:
                    time.sleep(0.02)
            self.assertTrue(self.page.run(dialog_open), 'ten kills never brought up the dialog '
                            f'({taps} taps on birds): {self.view()}')
            self.phone.screenshot('phone-portrait-dialog')
            across = self.page.run(
                "const r = document.getElementById('dialog').getBoundingClientRect();"
                'return [r.left, innerWidth - r.right];')
            self.assertGreaterEqual(min(across), 0, 'the dialog is wider than the phone')

            self.phone.tap_on('#dialog-yes')
            self.assertTrue(wait_for(lambda: self.view()['kills'] == '0', PATIENCE),
                            'Yes left unanswered')
            self.assertFalse(self.page.run(dialog_open))
            self.assertEqual(self.view()['misses'], '0')
            fitted = self.fitted()
            self.assertEqual((fitted['scrolled'], fitted['zoom']), ([0, 0, 0, 0], 1))

    def test_two_fingers_are_two_shots(self):
        with self.session():
            point = self.page.run(EMPTY_FIELD_POINT)
            self.phone.tap(point, (point[0] - 40, point[1]))
            self.assertEqual(self.page.run(BAR), 54)  # 805 twips: two shots off 1005

    def test_a_shot_by_tap_clicks_nothing_that_it_brought_up(self):
        # The tenth kill's tap opens the dialog as the finger goes down: a click that the tap
        # sent on once the finger was up would land on whatever lies there then, "No" perhaps.
        with self.session():
            self.page.run("window.clicks = []; addEventListener('click', "
                          "(e) => clicks.push(e.target.tagName + '#' + e.target.id), true);")
            self.phone.tap(self.page.run(EMPTY_FIELD_POINT))
            self.phone.tap_on('#field button')
            self.assertTrue(wait_for(lambda: self.page.run('return clicks.length') > 0, PATIENCE),
                            'a tap on Load Gun sent no click')
            self.assertEqual(self.page.run('return clicks'), ['BUTTON#'],
                             'a shot on the field sent a click on')

    def test_after_one_visit_it_loads_and_plays_with_the_server_gone(self):
        with chromium() as page:
            self.page, self.phone = page, Phone(page)
            self.phone.screen(*SCREENS['phone-portrait'])
            with served(SITE, WATCH_FROM_THE_START) as url:
                self.open_page(url)
                self.assertTrue(self.controlled(), 'no service worker took the page')
            with self.assertRaises(OSError, msg='the server still answers'):
                urllib.request.urlopen(url, timeout=5)
            # As typed, and as a shared link brings it, with a query of its own.
            for address in (url, url + '?ref=shared'):
                with self.subTest(address=address):
                    self.open_page(address)
                    self.assertTrue(self.controlled())
                    self.phone.tap(self.page.run(EMPTY_FIELD_POINT))
                    self.assertTrue(wait_for(lambda: self.page.run(BAR) == 60, PATIENCE),
                                    'no shot')
                    self.assertTrue(wait_for(lambda: self.page.run('return seen.bird'), PATIENCE),
                                    'no bird came up')
                    self.assert_quiet()

    def test_a_new_build_takes_over_whole_once_no_page_of_the_old_one_is_open(self):
        with tempfile.TemporaryDirectory() as folder, chromium() as page:
            site = shutil.copytree(SITE, os.path.join(folder, 'site'))
            self.page, self.phone = page, Phone(page)
            with served(site, WATCH_FROM_THE_START) as url:
                self.open_page(url)
                self.assertTrue(self.controlled(), 'no service worker took the page')
                old_cache = self.cache_names()
                self.build_again(site)
                self.open_page(url)  # a reload: the page open all the while is the old build's
                self.assertTrue(wait_for(lambda: len(self.cache_names()) == 2, PATIENCE),
                                'the new build was not kept beside the old')
                self.assertFalse(self.serves_the_new_build())

                self.close_the_page_and_open_it_again(url)
                self.assertNotEqual(self.cache_names(), old_cache)
                self.assertTrue(self.serves_the_new_build())
                self.assert_quiet()

    NEW_BUILD = '// a new build'

    def build_again(self, site):
        """The site as a new build leaves it: a script that differs, and its service worker."""
        with open(os.path.join(site, 'index.js'), 'a') as script:
            script.write(f'\n{self.NEW_BUILD}\n')
        writer = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'toolkit',
                              'web', 'write_service_worker.cmake')
        template = os.path.join(os.path.dirname(writer), 'service_worker.js')
        subprocess.run(['cmake', f'-Dsite={site}', f'-Dtemplate={template}', '-P', writer],
                       check=True)

    def cache_names(self):
        return self.page.driver.execute_async_script('caches.keys().then(arguments[0])')

    def serves_the_new_build(self):
        return self.page.driver.execute_async_script(
            "fetch('index.js').then((r) => r.text())"
            '.then((text) => arguments[1](text.includes(arguments[0])))',
            self.NEW_BUILD)

    def close_the_page_and_open_it_again(self, url):
        """Closes the page's only tab and opens the page again in a new one, as often as it takes
        the browser to let the old page go: until then the old build's worker answers."""
        driver = self.page.driver
        old = driver.current_window_handle
        driver.switch_to.new_window('tab')
        new = driver.current_window_handle
        driver.switch_to.window(old)
        driver.close()
        driver.switch_to.window(new)

        def reopened():
            self.page.get('about:blank')
            self.open_page(url)
            return self.controlled() and len(self.cache_names()) == 1
        self.assertTrue(wait_for(reopened, PATIENCE, step=0.5), 'the old build stayed')

    def test_chromium_finds_the_page_installable(self):
        with self.session():
            self.assertTrue(self.controlled(), 'no service worker took the page')
            errors = self.phone.cdp('Page.getInstallabilityErrors', {})['installabilityErrors']
            self.assertEqual(errors, [])
            self.assertEqual(self.phone.cdp('Page.getAppManifest', {})['errors'], [])

    def test_a_hidden_page_stops_the_games_clock_and_goes_on_when_shown(self):
        with self.session():
            # Shown long enough for a clock that went back to be told from one that went on.
            self.assertTrue(wait_for(lambda: self.page.run('return zappling.now() > 2000'),
                                     PATIENCE))
            shown_for = self.page.run('return zappling.now()')
            ours = self.phone.hide()
            self.assertTrue(wait_for(lambda: self.page.run('return document.hidden'), PATIENCE))
            hidden = self.page.run('return [zappling.now(), pageClock()]')
            self.assertGreaterEqual(hidden[0], shown_for, 'the clock went back as the page hid')
            before = self.view()
            # Hidden for longer than a bird's second and the first birds' start times.
            self.assertTrue(wait_for(lambda: self.page.run(
                'return pageClock() - arguments[0] > 6000', hidden[1]), PATIENCE))
            self.assertLess(self.page.run('return zappling.now()') - hidden[0], 1)
            self.assertEqual(self.view(), before, 'the game went on while hidden')

            self.phone.show(ours)
            self.assertTrue(wait_for(lambda: not self.page.run('return document.hidden'), PATIENCE))
            self.assertGreaterEqual(self.page.run('return zappling.now()'), hidden[0],
                                    'the clock went back across the hidden time')
            self.assertEqual(self.view()['misses'], before['misses'], 'a burst of ticks on showing')
            self.assertTrue(wait_for(lambda: self.page.run(
                'return zappling.now() - arguments[0] > 2000', hidden[0]), PATIENCE),
                'the clock did not go on')

    def test_a_page_opened_in_a_background_tab_loads_there_and_plays_once_shown(self):
        # A hidden page draws no frame: what waits for the first frame must not wait there, or
        # the player who comes to the tab finds the game still to load.
        with served(SITE, WATCH_FROM_THE_START) as url, chromium() as page:
            self.page, self.phone = page, Phone(page)
            ours = self.phone.hide()
            page.get(url)
            self.assertTrue(wait_for(lambda: page.run(PLAYING), STARTUP),
                            'the game never started in the background')
            self.assertTrue(page.run('return document.hidden'))
            self.assertEqual(page.run('return zappling.now()'), 0, 'the clock ran while hidden')
            self.phone.show(ours)
            self.assertTrue(wait_for(lambda: page.run('return seen.bird'), PATIENCE),
                            'no bird came up once shown')
            self.assert_quiet()

    def test_what_the_first_bird_does_not_need_waits_until_the_game_plays_and_it_has_come(self):
        # A file held back: the WebAssembly, before which the game cannot play, or the bird's
        # picture, which it can play without; whether the game plays meanwhile.
        for held, playing in (('index.wasm', False), ('pictures/bird@2x.webp', True)):
            with self.subTest(held=held), self.session(playing=False, slow={held: 3}):
                if playing:
                    self.assertTrue(wait_for(lambda: self.page.run(PLAYING), STARTUP),
                                    'the game never started')
                self.assertEqual(self.page.run(PLAYING), playing)
                self.assert_only_the_first_bird_loaded()
                self.assert_the_rest_loads_in_play()

    def assert_only_the_first_bird_loaded(self):
        # Asked for once the first frame has been presented, which a loaded machine delays.
        self.assertTrue(wait_for(lambda: any(self.loaded()['pictures']), PATIENCE),
                        'the first bird\'s pictures were never asked for')
        before = self.loaded()
        self.assertEqual(before['pictures'], ['pictures/bird@2x.webp'] * 2 + [None] +
                         ['pictures/bird@2x.webp'])  # the marker's place is the third
        self.assertEqual((before['icon'], before['manifest']), ('data:,', False))
        self.assertLessEqual(set(before['come']),
                             {'/index.js', '/index.wasm', '/pictures/bird@2x.webp'})
        self.assertFalse(self.page.driver.execute_async_script(WORKER_REGISTERED))

    def assert_the_rest_loads_in_play(self):
        self.assertTrue(wait_for(lambda: self.page.run(PLAYING), STARTUP))
        self.assertTrue(wait_for(lambda: self.loaded()['manifest'], PATIENCE))
        after = self.loaded()
        self.assertEqual(after['pictures'][2], 'pictures/marker@2x.webp')
        self.assertEqual(after['icon'], 'icons/bird-192.png')
        self.assertTrue(wait_for(
            lambda: self.page.driver.execute_async_script(WORKER_REGISTERED), PATIENCE))

    def test_over_a_long_round_trip_the_code_is_asked_for_before_the_first_frame(self):
        # Whether the WebAssembly was asked for before the first contentful paint.
        asked_before_frame = """
            const paint = performance.getEntriesByName('first-contentful-paint')[0].startTime;
            const code = performance.getEntriesByName(new URL('index.wasm', location).href)[0];
            return code.startTime < paint;"""
        for round_trip, before in ((0, False), (400, True)):
            with self.subTest(round_trip=round_trip), self.session(playing=False) as url:
                self.phone.cdp('Network.enable', {})
                self.phone.cdp('Network.emulateNetworkConditions', {
                    'offline': False, 'latency': round_trip, 'downloadThroughput': -1,
                    'uploadThroughput': -1})
                self.open_page(url)
                # Both are in the page's timeline once they have happened: the code's request
                # once its answer came, which a loaded machine and the round trip delay.
                self.assertTrue(wait_for(lambda: self.page.run(BOTH_IN_THE_TIMELINE), PATIENCE),
                                'no first paint, or no request for the code')
                self.assertEqual(self.page.run(asked_before_frame), before)

    def test_the_pages_pictures_show_the_scenes_pixels(self):
        with self.session(playing=False):
            for name in ('bird', 'bird@2x', 'marker', 'marker@2x'):
                with self.subTest(picture=name), \
                        open(os.path.join(SCENE_PICTURES, f'{name}.gif'), 'rb') as gif:
                    scenes = 'data:image/gif;base64,' + base64.b64encode(gif.read()).decode()
                    self.assertTrue(self.page.driver.execute_async_script(
                        SAME_PIXELS, f'pictures/{name}.webp', scenes))

    def test_a_finger_held_on_the_window_opens_no_menu_and_a_mouse_still_may(self):
        # Whether the page keeps the browser's menu back, asked for right after that press.
        menu_kept_back = """
            const event = new MouseEvent('contextmenu', {bubbles: true, cancelable: true});
            document.getElementById('field').dispatchEvent(event);
            return event.defaultPrevented;"""
        with self.session(playing=False):
            for pointer, kept_back in (('touch', True), ('mouse', False)):
                with self.subTest(pointer=pointer):
                    self.phone.screen(*SCREENS['phone-portrait' if pointer == 'touch' else 'laptop'])
                    point = self.page.run(EMPTY_FIELD_POINT)
                    if pointer == 'touch':
                        self.phone.tap(point)
                    else:
                        self.page.press(*point, button='right')
                    self.assertEqual(self.page.run(menu_kept_back), kept_back)

    def test_presses_before_the_game_is_ready_are_judged_when_they_were_made(self):
        # While the first bird is up and the code is still on its way, the whole field is
        # pressed (the bird lies somewhere under one of the presses); the code comes once that
        # bird's second is over: the press that was on the bird kills it.
        with self.session('laptop', playing=False, slow={'index.wasm': 2.6}):
            self.assertTrue(wait_for(lambda: self.page.run('return zappling.now() >= 1500'),
                                     PATIENCE))
            pressed_at = self.page.run(PRESS_ALL_OVER_THE_FIELD)
            self.assertLess(pressed_at, 2500, 'the presses came after the first bird\'s second')
            self.assertTrue(wait_for(lambda: self.page.run(PLAYING), STARTUP))
            # Read as play starts, before any tick of the game's own: the bird was shot, and
            # it did not get away first.
            self.assertEqual(self.page.run('return seen.countsAtPlay'), ['1', '0'])

    def test_presses_and_clicks_before_the_game_is_ready_come_in_their_order(self):
        # Three shots before a reload leave 1705 twips of 1005 (a reload adds 1000 to a short
        # bar); a reload before them fills it to 2000, so 1700 are left: a pixel less.
        for order, bar in ((['#field'] * 3 + ['#field button'], 114),
                           (['#field button'] + ['#field'] * 3, 113)):
            # With the WebAssembly held back, the window stands long before the game runs.
            with self.subTest(order=order), \
                    self.session('laptop', playing=False, slow={'index.wasm': 6}):
                for selector in order:
                    self.page.press(*self.page.run(
                        EMPTY_FIELD_POINT if selector == '#field' else CENTRE, selector))
                self.assertFalse(self.page.run(PLAYING), 'the game was ready')
                self.assertTrue(wait_for(lambda: self.page.run(BAR) != 67, PATIENCE))
                self.assertEqual(self.page.run(BAR), bar)


if __name__ == '__main__':
    SITE = sys.argv.pop(1)
    unittest.main(verbosity=2)
