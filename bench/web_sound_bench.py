#!/usr/bin/python3
"""The page's sound, measured in the browsers that the tests drive, each playing to a PulseAudio
sink that plays to nowhere (tests/web/browser.py):

- from a bird showing to its sound coming out of the browser: the page's own part (the core's
  synthesis and the copy into Web Audio, up to the source's start), and the rest (the context's
  resume, until its clock has passed the source's start, as the page sees it within a few
  milliseconds, then the context's base and output latency, as the browser reports them), in
  Chromium, Firefox and WebKitGTK;
- where in a bird's sound the first sound is, as an OfflineAudioContext renders it without a
  device: at its start, or nothing waits ahead of it;
- the CPU time of Chromium's processes over a stretch of the page paused, once it has settled, and
  of unattended play, both after the player's first key, against the bare page
  (bench/web_floor.html) and against the game whose audio context is never suspended.

Usage: PYTHONPATH=tests/web web_sound_bench.py <site folder>   (scripts/bench runs it so)"""
import os
import statistics
import sys
import time

sys.dont_write_bytecode = True  # nothing written beside the tests' browser.py
from browser import ENGINES, STARTUP, null_audio_device, served, wait_for  # noqa: E402

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BIRD_SOUNDS = 12  # birds heard in each engine
SOUNDS_HEARD = 60  # s for that many birds to show, unattended
IDLE_SECONDS = 30  # s of each stretch whose CPU time is measured
SETTLED = 8  # s for the page to settle: the 5 quiet seconds after which it suspends its audio
CLOCK_TICKS = os.sysconf('SC_CLK_TCK')
LATENCY_BUDGET = 50  # ms from a bird showing to its sound coming out

# Runs before the page's own script: when each picture was last shown, and for each sound that
# starts while a bird has just shown, when it started and when the browser put its first frame
# out; the first such sound's buffer, to render offline.
WATCH_THE_LATENCY = """
window.heard = [];
let shownAt = null;
const hidden = Object.getOwnPropertyDescriptor(HTMLElement.prototype, 'hidden');
Object.defineProperty(HTMLElement.prototype, 'hidden', {...hidden, set(value) {
  if (!value && this.localName === 'img') shownAt = performance.now();
  hidden.set.call(this, value);
}});
const start = AudioBufferSourceNode.prototype.start;
AudioBufferSourceNode.prototype.start = function (...args) {
  const context = this.context;
  const [startedAt, birdAt, from] = [performance.now(), shownAt, context.currentTime];
  const suspended = context.state !== 'running';
  shownAt = null;
  start.apply(this, args);
  if (birdAt === null) return;
  window.firstBirdBuffer ??= this.buffer;
  // A source started now plays from the context's present time, which stands while it is
  // suspended: once that has moved on, the audio thread has rendered the source's start, which
  // then takes the context's base and output latency to come out.
  const look = () => {
    if (!(context.currentTime > from)) return setTimeout(look);
    const [base, output] = [context.baseLatency, context.outputLatency ?? 0].map((s) => s * 1000);
    heard.push({suspended, page: startedAt - birdAt,
                out: performance.now() - startedAt + base + output, base, output});
  };
  look();
};
"""

# The frame at which the first bird's sound first leaves silence, rendered without a device, and
# the frame of its buffer's own first sample that is not silent.
FIRST_SOUND = """
const buffer = window.firstBirdBuffer;
const offline = new OfflineAudioContext(2, buffer.length, buffer.sampleRate);
const source = offline.createBufferSource();
source.buffer = buffer;
source.connect(offline.destination);
source.start(0);
const firstSound = (samples) => samples.findIndex((sample) => sample !== 0);
return offline.startRendering().then((rendered) => ({
  rendered: firstSound(rendered.getChannelData(0)), buffer: firstSound(buffer.getChannelData(0)),
  rate: buffer.sampleRate}));
"""

# The game's audio context never suspended: what the page would cost without suspending it.
NEVER_SUSPENDED = "AudioContext.prototype.suspend = () => Promise.resolve();"

PLAYING = 'return !!window.zappling?.playing'


def row(*cells):
    print('| ' + ' | '.join(str(cell) for cell in cells) + ' |')


def spread(values):
    return f'{statistics.median(values):.1f} ({min(values):.1f} to {max(values):.1f})'


def open_game(page, url):
    page.get(url)
    if not wait_for(lambda: page.run(PLAYING), STARTUP):
        raise RuntimeError('the game never started')


def latencies(site, engine, head_script=''):
    """The bird sounds heard in the engine, after the player's first key; the first one's first
    sound, rendered offline."""
    with served(site, WATCH_THE_LATENCY + head_script) as url, ENGINES[engine]() as page:
        open_game(page, url)
        page.key('h')  # says the keys; lets the page sound
        if not wait_for(lambda: len(page.run('return heard')) >= BIRD_SOUNDS, SOUNDS_HEARD, 1):
            raise RuntimeError(f'{engine}: fewer than {BIRD_SOUNDS} birds heard')
        return page.run('return heard'), page.run(FIRST_SOUND)


def total_row(name, heard):
    total = [sound['page'] + sound['out'] for sound in heard]
    resumed = sum(sound['suspended'] for sound in heard)
    row(f'{name}: a bird showing to its sound out of the browser ({resumed} of {len(heard)} '
        'resuming the context)', 'ms', spread(total), f'median <= {LATENCY_BUDGET}',
        'yes' if statistics.median(total) <= LATENCY_BUDGET else 'NO')


def latency_rows(engine, heard, first, never_suspended):
    name = engine.capitalize()
    total_row(name, heard)
    row(f'{name}: of which the page (synthesis, copy, start)', 'ms',
        spread([sound['page'] for sound in heard]), '-', '-')
    row(f'{name}: of which Web Audio and the device', 'ms',
        spread([sound['out'] for sound in heard]), '-', '-')
    row(f'{name}: the context\'s base and output latency', 'ms',
        f"{statistics.median(s['base'] for s in heard):.1f} and "
        f"{statistics.median(s['output'] for s in heard):.1f}", '-', '-')
    row(f'{name}: first sound of a bird, rendered offline, after its start', 'ms',
        f"{first['rendered'] / first['rate'] * 1000:.3f} (the buffer's own: "
        f"{first['buffer'] / first['rate'] * 1000:.3f})", 'the buffer\'s own',
        'yes' if first['rendered'] == first['buffer'] else 'NO')
    total_row(f'{name}, its audio context never suspended', never_suspended)


def processes_under(pid):
    """The process and every process under it."""
    children = {}
    for entry in os.listdir('/proc'):
        if entry.isdigit():
            try:
                with open(f'/proc/{entry}/stat') as stat:
                    parent = int(stat.read().rsplit(')', 1)[1].split()[1])
            except (OSError, IndexError):
                continue
            children.setdefault(parent, []).append(int(entry))
    found, waiting = [], [pid]
    while waiting:
        found.append(waiting.pop())
        waiting += children.get(found[-1], [])
    return found


def cpu_seconds(pids):
    """User and system time of each process still there, by process."""
    seconds = {}
    for pid in pids:
        try:
            with open(f'/proc/{pid}/stat') as stat:
                fields = stat.read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        seconds[pid] = (int(fields[11]) + int(fields[12])) / CLOCK_TICKS
    return seconds


def cpu_share(page):
    """The share of a core that the browser's processes took over IDLE_SECONDS."""
    pids = processes_under(page.driver.service.process.pid)
    before = cpu_seconds(pids)
    time.sleep(IDLE_SECONDS)
    after = cpu_seconds(pids)
    return sum(after[pid] - before[pid] for pid in after if pid in before) / IDLE_SECONDS * 100


def idle_cpu(site, floor, head_script='', paused=True):
    """The share of a core that Chromium takes with the page open, after the player's first key:
    P where paused, which leaves nothing to sound; H, which says the keys, otherwise."""
    folder, name = os.path.split(floor) if floor else (site, None)
    with served(folder, head_script) as url, ENGINES['chromium']() as page:
        if name:
            page.get(url + name)
        else:
            open_game(page, url)
            page.key('p' if paused else 'h')
        time.sleep(SETTLED)
        return cpu_share(page)


def main(site):
    row('Sound figure', 'Unit', 'Median (min to max)', 'Budget', 'Met')
    row('---', '---', '---', '---', '---')
    with null_audio_device():
        for engine in ('chromium', 'firefox', 'webkit'):
            if engine == 'webkit' and not os.environ.get('DISPLAY'):
                row('WebKitGTK: needs an X server (xvfb-run)', '-', '-', '-', '-')
                continue
            heard, first = latencies(site, engine)
            never_suspended, _ = latencies(site, engine, NEVER_SUSPENDED)
            latency_rows(engine, heard, first, never_suspended)
        floor = os.path.join(TOP, 'bench', 'web_floor.html')
        for name, arguments in (
                ('The bare page', dict(floor=floor)),
                ('The game paused after a key', dict(floor=None)),
                ('The same, its audio context never suspended',
                 dict(floor=None, head_script=NEVER_SUSPENDED)),
                ('The game playing unattended after a key', dict(floor=None, paused=False))):
            row(f'{name}: Chromium\'s CPU time over {IDLE_SECONDS} s', '% of a core',
                f'{idle_cpu(site, **arguments):.2f}', '-', '-')


if __name__ == '__main__':
    main(sys.argv[1])
