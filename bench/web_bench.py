#!/usr/bin/python3
"""The web page's budgets, in headless Chromium, with the site served as a good static host serves
it (scripts/serve_site.py: the build's compressed copies, brotli first):

- the size of the site, plain and as the server sends it;
- its first frame against a bare page that draws the same status area in plain HTML
  (bench/web_floor.html), taking turns, on the loopback and on a phone's network;
- a phone's first visits (its screen, a processor four times slower), on the loopback, on slow 4G
  and on slow 3G: the navigation to the first frame, to the game's code taking the page over and
  to the first bird on the screen, that bird after the first paint (due 1500 ms after it) and
  after its due time by the game's clock, and the bytes that came before it, all of them and the
  WebAssembly's;
- the time from a press on the field to the frame that shows the shorter bar, against the bare
  page, whose bar a press shortens too, the two pressed in turns;
- the page at rest, played by nobody: the share of a core that Chromium takes, and how busy its
  main thread is, against the bare page showing and hiding three pictures as the birds come and
  go; and the same with a gamepad connected and nothing pressed, which the page reads every 16 ms,
  against none.

Usage: PYTHONPATH=tests/web web_bench.py <site folder>   (scripts/bench runs it so)"""
import contextlib
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

sys.dont_write_bytecode = True  # nothing written beside the tests' browser.py or the server
TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.append(os.path.join(TOP, 'scripts'))
from browser import CENTRE, QuietHandler, QuietServer, chromium, wait_for  # noqa: E402
from serve_site import ENCODINGS, SiteHandler  # noqa: E402
from web_sound_bench import cpu_seconds, processes_under  # noqa: E402

START_UPS = 25  # first visits of each page on each network, for the first frame
FIRST_VISITS = 7  # a phone's first visits on each network, to the first bird
# Presses on each page's field, taking turns: each lands anywhere in a frame's time, and it takes
# this many for steady medians.
PRESSES = 300
PRESSES_PER_LOAD = 10  # presses on the field for each on Load Gun, which fills the bar
SIZE_BUDGET = 300 * 1024  # bytes, before compression
FIRST_FRAME_RATIO = 1.1
FIRST_BIRD_DUE = 1500  # ms after the window was first shown: the first bird's timer
LATENESS_BUDGET = 100  # ms after its due time, median
WORST_AFTER_PAINT = 1600  # ms from the first paint to the slowest first bird
IDLE_SECONDS = 30  # s of the page at rest whose CPU time is measured
IDLE_ROUNDS = 5  # stretches at rest of each page, taking turns
SETTLING = 5  # s for a page at rest to settle before its CPU time is measured
IDLE_BUDGET = 0.2  # percentage points of a core over the bare page
MAIN_THREAD_BUDGET = 0.5  # % of the time the main thread may be busy at rest
PRESS_BUDGET = 16.0  # ms: one frame at 60 Hz
SLOWER_PROCESSOR = 4  # Chromium's emulation of a phone's processor: this many times slower
BIRD_UP = 1.0  # s that a bird stays up where it is
FRAME = 1 / 60  # s

# A pad of the standard layout connected from the page's first moment, nothing pressed, in place
# of the browser's own (a machine in a rack has none): the page finds it as the game takes over,
# and reads it each frame from then on.
PAD_CONNECTED = """
const pad = {index: 0, id: 'Bench pad', mapping: 'standard', connected: true, timestamp: 0,
             axes: [0, 0, 0, 0],
             buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
Object.defineProperty(navigator, 'getGamepads',
                      {configurable: true, value: () => [pad, null, null, null]});
"""


def network(down, up, latency):
    """The browser's own emulation of a network: kbit/s down and up, ms of round trip."""
    return {'offline': False, 'latency': latency, 'downloadThroughput': down * 1000 / 8,
            'uploadThroughput': up * 1000 / 8}


# A phone's screen, upright: the window shrinks to fit it, and on its 2.625 device pixels to a
# pixel the page shows the pictures drawn at twice the size.
PHONE_SCREEN = {'width': 412, 'height': 915, 'deviceScaleFactor': 2.625, 'mobile': True}
PHONE_NETWORK = network(1600, 750, 150)  # slow 4G
SLOW_NETWORK = network(400, 400, 400)  # slow 3G
FIRST_VISIT_NETWORKS = (('on the loopback', None),
                        ('on slow 4G (1.6 Mbit/s, 150 ms)', PHONE_NETWORK),
                        ('on slow 3G (400 kbit/s, 400 ms)', SLOW_NETWORK))

# The time, from the start of the navigation, at which the first frame that shows the status area
# was on the screen: the browser's first contentful paint, where the status area stood in the page
# by then; otherwise the frame after the one in whose time the button first stood in the page.
FIRST_FRAME = """
const sceneShown = new Promise((shown) => {
  new MutationObserver((changes, observer) => {
    if (!document.querySelector('#field button')) return;
    observer.disconnect();
    shown(performance.now());
  }).observe(document, {subtree: true, childList: true});
});
const firstPaint = new Promise((painted) => {
  new PerformanceObserver((entries, observer) => {
    const paint = entries.getEntriesByName('first-contentful-paint')[0];
    if (!paint) return;
    observer.disconnect();
    painted(paint.startTime);
  }).observe({type: 'paint', buffered: true});
});
const frameAfterNext = () => new Promise((drawn) =>
    requestAnimationFrame(() => requestAnimationFrame(() => drawn(performance.now()))));
window.firstPaint = firstPaint;
window.firstFrame = sceneShown.then((sceneAt) => firstPaint.then((paintedAt) =>
    sceneAt <= paintedAt ? paintedAt : frameAfterNext()));
"""

# The time at which the game's code took the page over: the moment start.js's zappling.playing
# turns true, seen through a setter rather than by polling, which would take the processor from
# the page.
TOOK_OVER = """
window.tookOver = new Promise((took) => {
  Object.defineProperty(window, 'zappling', {configurable: true, set(zappling) {
    let playing = zappling.playing;
    Object.defineProperty(zappling, 'playing', {get: () => playing, set: (now) => {
      playing = now;
      if (now) took(performance.now());
    }});
    Object.defineProperty(window, 'zappling',
                          {value: zappling, writable: true, configurable: true});
  }});
});
"""

# The birds; the marker, which shows a shot bird, is not one of them.
BIRD = '#field img[data-single-size="pictures/bird.webp"]'

# The first bird on the screen: the frame that begins once a bird has lost its `hidden` attribute
# and its picture has come, with the time at which the game's clock started (zappling.now() is
# the time since the window was first shown).
FIRST_BIRD = f'const BIRD = {json.dumps(BIRD)};' + """
const pictureCome = (picture) => picture.complete && picture.naturalWidth ? Promise.resolve()
    : new Promise((come) => picture.addEventListener('load', come, {once: true}));
window.firstBird = new Promise((seen) => {
  new MutationObserver((changes, observer) => {
    const bird = changes.map((change) => change.target).find(
        (node) => node.matches(BIRD) && !node.hidden);
    if (!bird) return;
    observer.disconnect();
    pictureCome(bird).then(() => requestAnimationFrame(() => {
      const at = performance.now();
      seen({at, clockStartedAt: at - zappling.now()});
    }));
  }).observe(document, {subtree: true, attributeFilter: ['hidden']});
});
"""

# What came over the network before a time, of the files whose names end as given: the page
# itself and every response that had ended by then, compressed as sent and with its headers.
BYTES_BEFORE = """
const [time, ending] = arguments;
return [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
    .filter((entry) => entry.responseEnd <= time && entry.name.endsWith(ending))
    .reduce((sum, entry) => sum + entry.transferSize, 0);
"""

# For each press on the field, not on a button: from its input time to the beginning of the frame
# that shows the bar it changed, and how many frames began before that one. Seen before the page's
# own handlers, and by a frame requested at the press, so that the page's first frame after it
# counts even if that one shows nothing new.
PRESS_TO_BAR = """
window.presses = [];
addEventListener('pointerdown', (press) => {
  if (press.target.closest('button')) return;
  const bar = document.querySelector('#field .filled');
  const before = bar.getAttribute('style');
  let framesBefore = 0;
  const look = () => {
    if (bar.getAttribute('style') !== before) {
      presses.push({ms: performance.now() - press.timeStamp, framesBefore});
      window.onPressSeen?.();
      return;
    }
    framesBefore += 1;
    requestAnimationFrame(look);
  };
  requestAnimationFrame(look);
}, true);
"""

# Waits until the page has seen more presses than the number given.
PRESS_SEEN = """
const [count, seen] = arguments;
if (presses.length > count) seen(); else window.onPressSeen = seen;
"""

# Where the field is pressed: the same place of the field in either page, in the viewport.
FIELD_PRESS = """
const field = document.getElementById('field');
const r = field.getBoundingClientRect();
const scale = r.width / field.offsetWidth;
return [r.left + 300 * scale, r.top + 120 * scale];
"""
# Whether a press at a point would miss every bird.
NO_BIRD_AT = "return !document.elementFromPoint(arguments[0], arguments[1]).matches(arguments[2]);"

# Whether the page has loaded all it loads, the game's code included, so that nothing of it is
# still on its way when the next page's turn comes.
SETTLED = """
return document.readyState === 'complete' && (!window.zappling || zappling.playing);
"""


class QuietSiteHandler(SiteHandler, QuietHandler):
    """The host, without a line on the terminal for each request."""


@contextlib.contextmanager
def hosted(root):
    """The folder on a free port of 127.0.0.1, served as a static host serves it."""
    server = QuietServer(('127.0.0.1', 0), lambda *args: QuietSiteHandler(*args, directory=root))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        yield f'http://127.0.0.1:{server.server_address[1]}/'
    finally:
        server.shutdown()
        server.server_close()


@contextlib.contextmanager
def browser(watch, network=None, slowdown=1, screen=None):
    """Headless Chromium that runs the script `watch` first in every page, on the network given
    (the loopback's own where none is), with its processor `slowdown` times slower and on the
    screen given (the desktop's where none is)."""
    with chromium() as page:
        cdp = page.driver.execute_cdp_cmd
        if screen:
            cdp('Emulation.setDeviceMetricsOverride', screen)
        cdp('Network.enable', {})
        if network:
            cdp('Network.emulateNetworkConditions', network)
        cdp('Emulation.setCPUThrottlingRate', {'rate': slowdown})
        # In a block, so that none of its names meets one of the page's own.
        cdp('Page.addScriptToEvaluateOnNewDocument', {'source': '{' + watch + '}'})
        yield page


def first_visit(page, url):
    """Opens the page as a browser that has never seen its site: nothing in the HTTP cache, no
    storage and no service worker."""
    cdp = page.driver.execute_cdp_cmd
    page.get('about:blank')
    cdp('Network.clearBrowserCache', {})
    parts = urllib.parse.urlsplit(url)
    cdp('Storage.clearDataForOrigin',
        {'origin': f'{parts.scheme}://{parts.netloc}', 'storageTypes': 'all'})
    page.get(url)


def first_frame(page, url):
    first_visit(page, url)
    drawn = page.driver.execute_async_script('firstFrame.then(arguments[0])')
    wait_for(lambda: page.run(SETTLED), 30)
    return drawn


def first_frames(game_url, floor_url, network=None):
    """Both pages' first frames, taking turns, each left to load all it loads before the other's
    turn."""
    game, floor = [], []
    with browser(FIRST_FRAME, network) as page:
        for _ in range(START_UPS):
            game.append(first_frame(page, game_url))
            floor.append(first_frame(page, floor_url))
    return game, floor


def game_visit(page, url):
    """The navigation's times to the game's first frame, to its code taking over and to its first
    bird; that bird's lateness; the bytes that came before it."""
    first_visit(page, url)
    frame, painted, took_over, bird = page.driver.execute_async_script(
        'Promise.all([firstFrame, firstPaint, tookOver, firstBird]).then(arguments[0])')
    return {'first frame': frame, 'took over': took_over, 'first bird': bird['at'],
            'after the paint': bird['at'] - painted,
            'lateness': bird['at'] - bird['clockStartedAt'] - FIRST_BIRD_DUE,
            'bytes': page.run(BYTES_BEFORE, bird['at'], ''),
            'WebAssembly': page.run(BYTES_BEFORE, bird['at'], '.wasm')}


def game_visits(url, network):
    """Each figure of game_visit, over as many first visits, on a phone: its screen and its slower
    processor."""
    with browser(FIRST_FRAME + TOOK_OVER + FIRST_BIRD, network, SLOWER_PROCESSOR,
                 PHONE_SCREEN) as page:
        visits = [game_visit(page, url) for _ in range(FIRST_VISITS)]
    return {figure: [visit[figure] for visit in visits] for figure in visits[0]}


def press_field(page, count, load_gun, field):
    """The count-th press on the field, once no bird is up there: a shot at a bird would do more
    than shorten the bar. Load Gun first, now and then, so that the gun never runs dry."""
    if count % PRESSES_PER_LOAD == 0:
        press(page, *load_gun)
    if not wait_for(lambda: page.run(NO_BIRD_AT, *field, BIRD), 2 * BIRD_UP):
        raise RuntimeError('a bird stayed up where the field is pressed')
    press(page, *field)
    page.driver.execute_async_script(PRESS_SEEN, count)


def press(page, x, y):
    """The left button pressed and released at a point of the viewport, straight away (WebDriver's
    own actions take a quarter of a second to move the pointer there), after a pause drawn at
    random within a frame's time: the browser answers the pointer's move to the point only once
    a frame has begun, and a press sent at once would always come at that moment of a frame,
    where a player's comes at any."""
    def send(event, button='left'):
        page.driver.execute_cdp_cmd('Input.dispatchMouseEvent', {
            'type': event, 'x': x, 'y': y, 'button': button, 'clickCount': 1})
    send('mouseMoved', 'none')
    time.sleep(random.uniform(0, FRAME))
    send('mousePressed')
    send('mouseReleased')


def press_times(game_url, floor_url):
    """Both pages open side by side, each in a browser of its own, their fields pressed in turns."""
    with browser(PRESS_TO_BAR) as game, browser(PRESS_TO_BAR) as floor:
        pages = (game, floor)
        for page, url in zip(pages, (game_url, floor_url)):
            page.get(url)
            wait_for(lambda: page.run(SETTLED), 30)
        places = [(page.run(CENTRE, '#field button'), page.run(FIELD_PRESS)) for page in pages]
        for count in range(PRESSES):
            for page, (load_gun, field) in zip(pages, places):
                press_field(page, count, load_gun, field)
        return [page.run('return presses') for page in pages]


def at_rest(url, watch=''):
    """With the page open and played by nobody, once it has settled, the script `watch` run first
    in it: the share of a core that Chromium's processes take over IDLE_SECONDS, and the share of
    that time in which the page's main thread ran a task."""
    with browser(watch) as page:
        page.get(url)
        wait_for(lambda: page.run(SETTLED), 30)
        time.sleep(SETTLING)
        cdp = page.driver.execute_cdp_cmd
        cdp('Performance.enable', {})

        def busy():
            metrics = cdp('Performance.getMetrics', {})['metrics']
            return next(metric['value'] for metric in metrics if metric['name'] == 'TaskDuration')

        pids = processes_under(page.driver.service.process.pid)
        cpu_before, busy_before = cpu_seconds(pids), busy()
        time.sleep(IDLE_SECONDS)
        cpu_after, busy_after = cpu_seconds(pids), busy()
    cpu = sum(cpu_after[pid] - cpu_before[pid] for pid in cpu_after if pid in cpu_before)
    return cpu / IDLE_SECONDS * 100, (busy_after - busy_before) / IDLE_SECONDS * 100


def rests(one, other):
    """Two pages at rest, each a URL and the script run first in it, taking turns: each figure of
    at_rest, for the one and the other."""
    one_rests, other_rests = [], []
    for _ in range(IDLE_ROUNDS):
        one_rests.append(at_rest(*one))
        other_rests.append(at_rest(*other))
    return [[figures[i] for figures in one_rests] for i in range(2)], \
        [[figures[i] for figures in other_rests] for i in range(2)]


def site_files(site):
    """The site's own files, without the compressed copies beside them."""
    copies = tuple(suffix for _, suffix in ENCODINGS)
    return [os.path.join(folder, name) for folder, _, names in os.walk(site)
            for name in names if not name.endswith(copies)]


def sent_size(path):
    """The size of the copy the host sends a browser that accepts every coding it has."""
    copies = [path + suffix for _, suffix in ENCODINGS if os.path.isfile(path + suffix)]
    return os.path.getsize(copies[0] if copies else path)


def compress(folder):
    """Leaves compressed copies beside the folder's files, as the build does for the site."""
    subprocess.run(['cmake', '-D', f'site={folder}', '-D', f'brotli={shutil.which("brotli")}',
                    '-P', os.path.join(TOP, 'toolkit', 'web', 'compress_site.cmake')], check=True)


def spread(values):
    return f'{statistics.median(values):.2f} ({min(values):.2f} to {max(values):.2f})'


def row(*cells):
    print('| ' + ' | '.join(str(cell) for cell in cells) + ' |')


def figure_row(name, unit, game, floor=None, budget='-', met=None):
    """A figure's row: the game's median and spread, the floor's where there is a floor, and the
    ratio of the medians where the floor's is not zero; met tells from the game's median and the
    floor's whether the budget is met."""
    game_median = statistics.median(game)
    floor_median = statistics.median(floor) if floor else None
    row(name, unit, spread(game), spread(floor) if floor else '-',
        f'{game_median / floor_median:.3f}' if floor_median else '-', budget,
        '-' if met is None else 'yes' if met(game_median, floor_median) else 'NO')


def within_ratio(game, floor):
    return game / floor <= FIRST_FRAME_RATIO


def first_visit_rows(where, figures):
    first = f"A phone's first visit {where}, processor {SLOWER_PROCESSOR}x slower:"
    figure_row(f'{first} navigation to the first frame', 'ms', figures['first frame'])
    figure_row('The same: to the game taking over', 'ms', figures['took over'])
    figure_row('The same: to the first bird on the screen', 'ms', figures['first bird'])
    worst = max(figures['after the paint'])
    figure_row('The same: the first bird after the first paint', 'ms', figures['after the paint'],
               budget=f'median <= {FIRST_BIRD_DUE}, worst < {WORST_AFTER_PAINT}',
               met=lambda median, _: median <= FIRST_BIRD_DUE and worst < WORST_AFTER_PAINT)
    figure_row('The same: the first bird after its due time', 'ms', figures['lateness'],
               budget=f'median <= {LATENESS_BUDGET}',
               met=lambda lateness, _: lateness <= LATENESS_BUDGET)
    figure_row('The same: bytes sent before the first bird, compressed', 'KB',
               [size / 1024 for size in figures['bytes']])
    figure_row('The same: of them WebAssembly', 'KB',
               [size / 1024 for size in figures['WebAssembly']])


def main(site):
    if not os.path.isfile(os.path.join(site, 'index.wasm.br')):
        sys.exit(f'{site} has no compressed copies of its files: build it with the web preset')
    with tempfile.TemporaryDirectory() as root:
        shutil.copytree(site, os.path.join(root, 'site'))
        floor_folder = os.path.join(root, 'floor')
        os.mkdir(floor_folder)
        shutil.copy(os.path.join(TOP, 'bench', 'web_floor.html'),
                    os.path.join(floor_folder, 'index.html'))
        shutil.copy(os.path.join(site, 'pictures', 'bird.webp'), floor_folder)
        compress(floor_folder)
        with hosted(root) as url:
            game_url, floor_url = url + 'site/', url + 'floor/'
            plain = first_frames(game_url, floor_url)
            phone = first_frames(game_url, floor_url, PHONE_NETWORK)
            visits = [(where, game_visits(game_url, conditions))
                      for where, conditions in FIRST_VISIT_NETWORKS]
            game_presses, floor_presses = press_times(game_url, floor_url)
            (game_cpu, game_busy), (floor_cpu, floor_busy) = rests((game_url, ''),
                                                                   (floor_url + '?birds', ''))
            (pad_cpu, pad_busy), (no_pad_cpu, no_pad_busy) = rests((game_url, PAD_CONNECTED),
                                                                   (game_url, ''))

    size = sum(map(os.path.getsize, site_files(site)))
    sent = sum(map(sent_size, site_files(site)))
    row('Web figure', 'Unit', 'Zappling: median (min to max)', 'Floor: median (min to max)',
        'Ratio', 'Budget', 'Met')
    row('---', '---', '---', '---', '---', '---', '---')
    row('Page files together', 'KB', f'{size / 1024:.1f}', '-', '-',
        f'<= {SIZE_BUDGET // 1024}', 'yes' if size <= SIZE_BUDGET else 'NO')
    row('Page files together, as the host sends them (brotli)', 'KB', f'{sent / 1024:.1f}', '-',
        '-', '-', '-')
    ratio_budget = f'ratio <= {FIRST_FRAME_RATIO}'
    figure_row('Navigation to the first frame of the whole scene', 'ms', *plain,
               budget=ratio_budget, met=within_ratio)
    figure_row("The same on a phone's network (1.6 Mbit/s, 150 ms)", 'ms', *phone,
               budget=ratio_budget, met=within_ratio)
    for where, figures in visits:
        first_visit_rows(where, figures)
    figure_row('Press on the field to the frame with a shorter bar', 'ms',
               [press['ms'] for press in game_presses], [press['ms'] for press in floor_presses],
               budget=f'median < {PRESS_BUDGET:.0f}', met=lambda game, _: game < PRESS_BUDGET)
    figure_row('Frames begun after the press before the one with the shorter bar', 'frames',
               [press['framesBefore'] for press in game_presses],
               [press['framesBefore'] for press in floor_presses],
               budget="median the floor's", met=lambda game, floor: game == floor)
    figure_row(f"At rest, played by nobody: Chromium's CPU time over {IDLE_SECONDS} s",
               '% of a core', game_cpu, floor_cpu, budget=f'<= floor + {IDLE_BUDGET}',
               met=lambda game, floor: game <= floor + IDLE_BUDGET)
    figure_row('The same: its main thread busy', '% of the time', game_busy, floor_busy,
               budget=f'< {MAIN_THREAD_BUDGET}', met=lambda game, _: game < MAIN_THREAD_BUDGET)
    # Against the game with no pad, in the floor's column.
    figure_row(f"At rest, a pad connected and nothing pressed: Chromium's CPU time over "
               f"{IDLE_SECONDS} s, against no pad", '% of a core', pad_cpu, no_pad_cpu)
    figure_row('The same: its main thread busy, against no pad', '% of the time', pad_busy,
               no_pad_busy)


if __name__ == '__main__':
    main(sys.argv[1])
