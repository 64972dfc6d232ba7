"""The page in a browser: serves a built site on the loopback and opens it in Chromium, Firefox ESR
or WebKitGTK, each behind the same small page interface (run a script, press the mouse, tap, press
a key with modifiers held or none, take a screenshot, read the console), so that one description
of a scenario serves every engine; and audits the page with axe-core in any of them."""
import contextlib
import functools
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service as ChromeService
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.mouse_button import MouseButton
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.webkitgtk.service import Service as WebKitService

CHROMIUM = '/usr/bin/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'
FIREFOX = '/usr/bin/firefox-esr'
WEBKIT_DRIVER = '/usr/bin/WebKitWebDriver'  # starts WebKitGTK's MiniBrowser itself
# puppeteer-core and axe-core, installed by npm ci into the build folder; browser.py finds them
# through this.
NODE_MODULES = os.environ.get('ZAPPLING_NODE_MODULES', '')
# The browsers' languages, whatever the machine's: the dialog's buttons follow them.
ENGLISH = 'en-US,en'

# The middle of the element that a selector picks, as a point of the viewport: where a player
# presses it.
CENTRE = """
const r = document.querySelector(arguments[0]).getBoundingClientRect();
return [r.left + r.width / 2, r.top + r.height / 2];
"""

VIEWPORT = (720, 720)  # CSS pixels: the window of the game with room around it
STARTUP = 60  # seconds for a browser to start and answer, on a loaded machine too


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    """Says nothing of a browser that went away while a file was on its way to it."""

    def handle_error(self, request, client_address):
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


class WatchingHandler(QuietHandler):
    """Serves every HTML page with a script of the tests' before the page's own, so that it sees
    the page from its first moment in every engine alike; holds back the files named in `slow`
    for that many seconds, as a slow network would."""
    head_script = ''
    slow = {}

    def send_head(self):
        time.sleep(self.slow.get(self.path.lstrip('/'), 0))
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        if not self.head_script or not path.endswith('.html') or not os.path.isfile(path):
            return super().send_head()
        with open(path, 'rb') as page:
            body = page.read().replace(
                b'<head>', b'<head><script>' + self.head_script.encode() + b'</script>', 1)
        self.send_response(200)
        self.send_header('Content-Type', 'text/html; charset=utf-8')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        return _Body(body)


class _Body:
    """What send_head hands to copyfile: the file-like body of an answer."""

    def __init__(self, body):
        self.body = body

    def read(self, size=-1):
        body, self.body = self.body, b''
        return body

    def close(self):
        pass


@contextlib.contextmanager
def served(site, head_script='', slow=None):
    """The site's folder on a free port of 127.0.0.1, for as long as the block runs; head_script,
    if given, runs first in each of its HTML pages; slow maps files to seconds of delay."""
    handler = type('Handler', (WatchingHandler,), {'head_script': head_script, 'slow': slow or {}})
    server = QuietServer(('127.0.0.1', 0), functools.partial(handler, directory=site))
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f'http://127.0.0.1:{server.server_address[1]}/'
    finally:
        server.shutdown()
        server.server_close()


class WebDriverPage:
    """A page driven through classic WebDriver by Debian's Selenium: Chromium and WebKitGTK."""
    BUTTONS = {'left': MouseButton.LEFT, 'middle': MouseButton.MIDDLE, 'right': MouseButton.RIGHT}

    def __init__(self, driver):
        self.driver = driver
        driver.set_script_timeout(STARTUP)

    def get(self, url):
        self.driver.get(url)

    def run(self, script, *args):
        """Runs the body of a function in the page, with the arguments as `arguments`."""
        return self.driver.execute_script(script, *args)

    def press(self, x, y, button='left', count=1):
        """count presses and releases of a mouse button at a point of the viewport, as quickly
        as a player's double click."""
        actions = ActionBuilder(self.driver)
        actions.pointer_action.move_to_location(round(x), round(y))
        for _ in range(count):
            actions.pointer_action.pointer_down(self.BUTTONS[button])
            actions.pointer_action.pointer_up(self.BUTTONS[button])
        actions.perform()

    def tap(self, x, y):
        """A finger down at a point of the viewport and up again."""
        finger = PointerInput(interaction.POINTER_TOUCH, 'finger')
        actions = ActionBuilder(self.driver, mouse=finger)
        actions.pointer_action.move_to_location(round(x), round(y))
        actions.pointer_action.pointer_down()
        actions.pointer_action.pointer_up()
        actions.perform()

    # WebDriver's own ENTER is the numeric keypad's: the main keyboard's Enter is its RETURN.
    KEYS = {'Enter': Keys.RETURN, 'Escape': Keys.ESCAPE, 'Tab': Keys.TAB,
            'Control': Keys.CONTROL, 'Alt': Keys.ALT, 'Meta': Keys.META}

    def key(self, key, held=()):
        """A key pressed and released while the modifiers in `held` are held down, each named
        as in the DOM: 'Enter', 'Escape', 'Tab', 'Control', 'Alt', 'Meta', or the character that
        it types ('1', ' ', '+')."""
        actions = ActionChains(self.driver)
        for modifier in held:
            actions.key_down(self.KEYS[modifier])
        actions.send_keys(self.KEYS.get(key, key))
        for modifier in reversed(held):
            actions.key_up(self.KEYS[modifier])
        actions.perform()

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def console(self):
        """What the page has logged to the browser's console; None where the engine's WebDriver
        tells nothing of it (WebKitWebDriver)."""
        return None


class ChromiumPage(WebDriverPage):
    """Chromium, which also speaks its DevTools protocol and tells what went to its console."""

    def __init__(self, driver):
        super().__init__(driver)
        self.cdp = driver.execute_cdp_cmd
        self.logged = []

    def console(self):
        self.logged += [entry['message'] for entry in self.driver.get_log('browser')]
        return self.logged


class PuppeteerPage:
    """A page driven by puppeteer-core from npm, through puppeteer_page.js: Firefox, which speaks
    WebDriver BiDi itself and has no WebDriver server in Debian."""

    def __init__(self, process):
        self.process = process
        self.version = self.answer()

    def call(self, *request):
        self.process.stdin.write(json.dumps(request) + '\n')
        self.process.stdin.flush()
        return self.answer()

    def answer(self):
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError(f'puppeteer_page.js ended (exit status {self.process.wait()})')
        reply = json.loads(line)
        if 'error' in reply:
            raise RuntimeError(reply['error'])
        return reply.get('value')

    def get(self, url):
        self.call('goto', url)

    def run(self, script, *args):
        return self.call('run', script, args)

    def press(self, x, y, button='left', count=1):
        self.call('press', x, y, button, count)

    def tap(self, x, y):
        self.call('tap', x, y)

    def key(self, key, held=()):
        self.call('key', key, held)

    def screenshot(self, path):
        self.call('screenshot', os.path.abspath(path))

    def console(self):
        return self.call('console')


@contextlib.contextmanager
def chromium(device_pixel_ratio=1, languages=ENGLISH):
    """Headless Chromium, offline and with a profile of its own."""
    with tempfile.TemporaryDirectory() as profile:
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ('--headless', '--no-sandbox', '--disable-gpu', '--no-first-run',
                         '--disable-background-networking', '--disable-component-update',
                         '--disable-sync', f'--user-data-dir={profile}',
                         '--window-size={},{}'.format(*VIEWPORT),
                         f'--force-device-scale-factor={device_pixel_ratio}',
                         f'--accept-lang={languages}'):
            options.add_argument(argument)
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        driver = webdriver.Chrome(service=ChromeService(CHROMEDRIVER), options=options)
        try:
            yield ChromiumPage(driver)
        finally:
            driver.quit()


@contextlib.contextmanager
def firefox(device_pixel_ratio=1, languages=ENGLISH):
    """Headless Firefox ESR with a fresh profile, which puppeteer sets up to stay offline."""
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'puppeteer_page.js')
    process = subprocess.Popen(
        ['node', script, 'firefox', FIREFOX, *map(str, VIEWPORT), str(device_pixel_ratio),
         languages],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True,
        env={**os.environ, 'NODE_PATH': NODE_MODULES})
    try:
        yield PuppeteerPage(process)
    finally:
        process.stdin.close()
        process.stdout.close()
        try:
            process.wait(STARTUP)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


@contextlib.contextmanager
def webkit(device_pixel_ratio=1):
    """WebKitGTK's MiniBrowser on the X display of the environment (the tests run it in Xvfb),
    in English: WebKitGTK takes its languages from the locale, and the C locale's are English."""
    # Without compositing, as no frame stays blank under Xvfb, which has no GPU.
    service = WebKitService(WEBKIT_DRIVER, env={
        **os.environ, 'WEBKIT_DISABLE_COMPOSITING_MODE': '1', 'GDK_SCALE': str(device_pixel_ratio),
        'LC_ALL': 'C.UTF-8'})
    service.start()
    try:
        driver = webdriver.Remote(service.service_url, options=webdriver.WebKitGTKOptions())
        try:
            driver.set_window_size(*VIEWPORT)
            yield WebDriverPage(driver)
        finally:
            driver.quit()
    finally:
        service.stop()


@contextlib.contextmanager
def null_audio_device():
    """A PulseAudio server of the block's own, with a sink that plays to nowhere, for every browser
    started in the block: on a machine without an audio device Firefox never lets a page's audio
    run, while Chromium and WebKitGTK play to nowhere themselves."""
    with tempfile.TemporaryDirectory() as folder:
        socket = os.path.join(folder, 'native')
        server = subprocess.Popen(
            ['pulseaudio', '--daemonize=no', '--no-cpu-limit', '-n', '--exit-idle-time=-1',
             '--load=module-null-sink',
             f'--load=module-native-protocol-unix socket={socket} auth-anonymous=1'],
            env={**os.environ, 'HOME': folder, 'XDG_RUNTIME_DIR': folder},
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        before = os.environ.get('PULSE_SERVER')
        try:
            if not wait_for(lambda: os.path.exists(socket), STARTUP):
                raise RuntimeError('PulseAudio never started')
            os.environ['PULSE_SERVER'] = f'unix:{socket}'
            yield
        finally:
            os.environ.pop('PULSE_SERVER', None)
            if before is not None:
                os.environ['PULSE_SERVER'] = before
            server.terminate()
            server.wait()


ENGINES = {'chromium': chromium, 'firefox': firefox, 'webkit': webkit}


# Every rule of axe-core, those that it leaves out unless asked included (the size of a touch
# target, the stricter contrast), but those left out by name.
AUDIT = """
const [leftOut] = arguments;
const rules = Object.fromEntries(
    axe.getRules().map(({ruleId}) => [ruleId, {enabled: !leftOut.includes(ruleId)}]));
return axe.run(document, {rules}).then((results) => results.violations.map(
    (violation) => ({rule: violation.id, nodes: violation.nodes.map((n) => n.html)})));
"""


def audit(page, leaving_out=()):
    """What axe-core finds wrong in the page as it stands, by every rule it has but those named:
    each rule broken, with the nodes that break it."""
    with open(os.path.join(NODE_MODULES, 'axe-core', 'axe.min.js')) as axe:
        return page.run(axe.read() + AUDIT, list(leaving_out))


def wait_for(condition, timeout, step=0.02):
    """Polls until the condition holds and returns its value, or None once the time is up."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(step)
