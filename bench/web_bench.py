#!/usr/bin/python3
"""The web page's budgets, in headless Chromium: the size of the site, plain and as a server that
compresses sends it, its first frame against a bare page that draws the same status area in plain
HTML (bench/web_floor.html), on the loopback and on a phone's network, and the time from a press
on the field to the frame that shows the shorter bar.

Usage: PYTHONPATH=tests/web web_bench.py <site folder>   (scripts/bench runs it so)"""
import gzip
import os
import shutil
import statistics
import sys
import tempfile

sys.dont_write_bytecode = True  # nothing written beside the tests' browser.py
from browser import CENTRE, chromium, served, wait_for  # noqa: E402

START_UPS = 25  # of each page, taking turns
PRESSES = 30
SIZE_BUDGET = 300 * 1024  # bytes, before compression
FIRST_FRAME_RATIO = 1.1
# A phone's network as the browser's own emulation gives it: 1.6 Mbit/s down, 750 kbit/s up,
# 150 ms round trip.
PHONE_NETWORK = {'offline': False, 'latency': 150, 'downloadThroughput': 1.6e6 / 8,
                 'uploadThroughput': 750e3 / 8}
PRESS_BUDGET = 16.0  # ms: one frame at 60 Hz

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
window.firstFrame = sceneShown.then((sceneAt) => firstPaint.then((paintedAt) =>
    sceneAt <= paintedAt ? paintedAt : frameAfterNext()));
"""

# From a press's input time to the frame that shows the bar it shortened, as that frame begins.
PRESS_TO_BAR = """
window.pressToBar = [];
new MutationObserver((changes, observer) => {
  const bar = document.querySelector('#field .shape.filled');
  if (!bar) return;
  observer.disconnect();
  let pressedAt = null;
  document.getElementById('field').addEventListener('pointerdown', (e) => { pressedAt = e.timeStamp; }, true);
  new MutationObserver(() => {
    if (pressedAt === null) return;
    const at = pressedAt;
    pressedAt = null;
    requestAnimationFrame(() => pressToBar.push(performance.now() - at));
  }).observe(bar, {attributes: true});
}).observe(document, {subtree: true, childList: true});
"""


def site_size(site, measure=os.path.getsize):
    return sum(measure(os.path.join(folder, name))
               for folder, _, names in os.walk(site) for name in names)


def compressed_size(path):
    with open(path, 'rb') as file:
        return len(gzip.compress(file.read(), 9))


# Whether the page has loaded all it loads, the game's code included, so that nothing of it is
# still on its way when the next page's turn comes.
SETTLED = """
return document.readyState === 'complete' && (!window.zappling || zappling.playing);
"""


def first_frame(page, url):
    page.get('about:blank')
    page.get(url)
    drawn = page.driver.execute_async_script('firstFrame.then(arguments[0])')
    wait_for(lambda: page.run(SETTLED), 30)
    return drawn


def first_frames(root, network=None):
    """Both pages' first frames, taking turns, each loaded afresh: no HTTP cache, no service
    worker."""
    game, floor = [], []
    with served(root) as url, chromium() as page:
        cdp = page.driver.execute_cdp_cmd
        cdp('Network.enable', {})
        cdp('Network.setCacheDisabled', {'cacheDisabled': True})
        cdp('Network.setBypassServiceWorker', {'bypass': True})
        if network:
            cdp('Network.emulateNetworkConditions', network)
        cdp('Page.addScriptToEvaluateOnNewDocument', {'source': FIRST_FRAME})
        for _ in range(START_UPS):
            game.append(first_frame(page, url + 'site/'))
            floor.append(first_frame(page, url + 'floor.html'))
    return game, floor


def press_times(root):
    with served(root) as url, chromium() as page:
        page.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': PRESS_TO_BAR})
        page.get(url + 'site/')
        wait_for(lambda: page.run("return document.querySelector('#field button')"), 10)
        field = page.run("""
            const r = document.getElementById('field').getBoundingClientRect();
            return [r.left + 300, r.top + 120];""")
        reload = page.run(CENTRE, '#field button')
        for done in range(PRESSES):
            page.press(*reload)
            page.press(*field)
            wait_for(lambda: len(page.run('return pressToBar')) > done, 1)
        return page.run('return pressToBar')


def spread(values):
    return f'{statistics.median(values):.2f} ({min(values):.2f} to {max(values):.2f})'


def row(*cells):
    print('| ' + ' | '.join(str(cell) for cell in cells) + ' |')


def first_frame_row(name, game, floor):
    ratio = statistics.median(game) / statistics.median(floor)
    row(name, 'ms', spread(game), spread(floor), f'{ratio:.3f}', f'ratio <= {FIRST_FRAME_RATIO}',
        'yes' if ratio <= FIRST_FRAME_RATIO else 'NO')


def main(site):
    with tempfile.TemporaryDirectory() as root:
        shutil.copytree(site, os.path.join(root, 'site'))
        shutil.copy(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'web_floor.html'),
                    os.path.join(root, 'floor.html'))
        size = site_size(site)
        compressed = site_size(site, compressed_size)
        plain = first_frames(root)
        throttled = first_frames(root, PHONE_NETWORK)
        presses = press_times(root)

    row('Web figure', 'Unit', 'Zappling: median (min to max)', 'Floor: median (min to max)',
        'Ratio', 'Budget', 'Met')
    row('---', '---', '---', '---', '---', '---', '---')
    row('Page files together', 'KB', f'{size / 1024:.1f}', '-', '-',
        f'<= {SIZE_BUDGET // 1024}', 'yes' if size <= SIZE_BUDGET else 'NO')
    row('Page files together, compressed (gzip -9)', 'KB', f'{compressed / 1024:.1f}', '-', '-',
        '-', '-')
    first_frame_row('Navigation to the first frame of the whole scene', *plain)
    first_frame_row("The same on a phone's network (1.6 Mbit/s, 150 ms)", *throttled)
    met = statistics.median(presses) < PRESS_BUDGET
    row('Press on the field to the frame with a shorter bar', 'ms', spread(presses), '-', '-',
        f'median < {PRESS_BUDGET:.0f}', 'yes' if met else 'NO')


if __name__ == '__main__':
    main(sys.argv[1])
