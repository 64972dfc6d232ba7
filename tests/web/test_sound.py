#!/usr/bin/python3
"""The page's sounds, in Chromium, Firefox and WebKit alike: once the player has pressed a key,
the field or the screen, each bird is heard as it shows, where it shows and with as many pulses
as its number, after the audio has rested through a quiet while too; S switches the sound off and
on, says so and is kept for the next game; M plays both ears the same. What each cue sounds like
is the core's and tested on the headless binding: here, the samples that the page hands the
browser are seen as they start, through Web Audio's own source node, and a sound counts as heard
once it has played through on its context's running clock.

Usage: test_sound.py <site folder> <chromium|firefox|webkit> [unittest arguments]"""
import sys
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree

from browser import ENGINES, STARTUP, null_audio_device, served, wait_for
from test_page import FIELD_CORNER, PATIENCE, PLAYING, WATCH_FROM_THE_START

SITE = None
ENGINE = None

# Runs before the page's own script: each sound that the page starts, as the browser got it (its
# channels, rate, length, each channel's energy and its pulses, separated by silence), with the
# bird that showed in the same turn of play, if one did: its key and its place across the room
# that the field leaves it (0 at the left, 1 at the right); and, once it has ended, how far its
# context's clock ran meanwhile, which it does only while the context runs: a sound started on a
# context that never runs again never ends, and is never heard.
WATCH_THE_SOUNDS = """
window.sounds = [];
const SILENCE = 1e-4;  // below this a sample is silent
const GAP = 0.002;  // s of silence that part two pulses
const birdsUp = () => [...document.querySelectorAll('#field img:not([hidden])')]
    .filter((picture) => /bird/.test(picture.dataset.singleSize));
let birdsSeen = [];  // as of the last sound, or the last change the page made
new MutationObserver(() => { birdsSeen = birdsUp(); })
    .observe(document, {subtree: true, attributeFilter: ['hidden']});
const place = (bird) => ({key: bird.getAttribute('aria-keyshortcuts'), across: Math.min(1,
    Math.max(0, bird.offsetLeft / (bird.parentElement.offsetWidth - bird.offsetWidth)))});
const energy = (samples) => samples.reduce((sum, sample) => sum + sample * sample, 0);
const pulses = (left, right, rate) => {
  let count = 0, quiet = Infinity;
  left.forEach((sample, i) => {
    const loud = Math.max(Math.abs(sample), Math.abs(right[i])) > SILENCE;
    if (loud && quiet >= GAP * rate) count += 1;
    quiet = loud ? 0 : quiet + 1;
  });
  return count;
};
// What the page warns of; each context that it makes; Web Audio broken as the test asks.
window.warned = [];
const warn = console.warn;
console.warn = (...args) => { warned.push(args.join(' ')); warn(...args); };
window.contexts = [];
if (window.AudioContext) {
  const Made = AudioContext;
  window.AudioContext = class extends Made {
    constructor(...args) {
      super(...args);
      contexts.push(this);
    }
  };
}
const breaking = sessionStorage.getItem('soundBreaks');
if (breaking === 'missing') delete window.AudioContext;
if (breaking === 'refused') window.AudioContext = class {
  constructor() { throw new DOMException('No audio device', 'NotSupportedError'); }
};
// Whether the page has asked for its synthesiser; where the test asks, the network cut once the
// game plays: the synthesiser, asked for later, never comes.
window.synthesiserAsked = false;
const fetchOf = window.fetch;
window.fetch = (resource, ...rest) => {
  if (!String(resource).endsWith('sound.wasm')) return fetchOf(resource, ...rest);
  synthesiserAsked = true;
  return breaking === 'cut' ? Promise.reject(new TypeError('the network is cut'))
      : fetchOf(resource, ...rest);
};
if (window.AudioBufferSourceNode) {
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (...args) {
    const up = birdsUp();
    const shown = up.filter((bird) => !birdsSeen.includes(bird));
    birdsSeen = up;
    const {buffer, context} = this;
    const [left, right] = [0, 1].map((channel) => buffer.getChannelData(channel));
    const sound = {index: sounds.length, channels: buffer.numberOfChannels,
                   rate: buffer.sampleRate, length: buffer.duration,
                   energy: [left, right].map(energy), same: left.every((s, i) => s === right[i]),
                   pulses: pulses(left, right, buffer.sampleRate),
                   bird: shown.length === 1 ? place(shown[0]) : null, played: null};
    sounds.push(sound);
    const startedAt = context.currentTime;
    this.addEventListener('ended', () => { sound.played = context.currentTime - startedAt; });
    return start.apply(this, args);
  };
}
"""

STATUS = "return document.getElementById('status').textContent.trim()"
KEPT = "return localStorage.getItem(`zappling.${arguments[0]}`)"
BIRDS_SHOWN = 'return shown.length'
# When the page asked for its synthesiser, and when the first bird showed, on the page's clock.
SYNTHESISER_ASKED = """
const asked = performance.getEntriesByType('resource').find((entry) => /[/]sound[.]wasm$/.test(entry.name));
return asked && 'bird' in seen ? [asked.fetchStart, seen.bird] : null;
"""
SOUNDING = "return contexts.some((context) => context.state === 'running')"
RESTING = "return contexts.length > 0 && contexts.every((context) => context.state === 'suspended')"
SAMPLE_RATE = 48000  # the core's
ACROSS_TOLERANCE = 0.02  # the place rounded to whole pixels
ALL_BIRDS = 3
WARNING = 'Zappling plays on without sound: '
EVERY_BIRD_SHOWN = 25  # s for each bird to show once after a key: up to 10 s away, and back
HELD = 4  # s for which the synthesiser is held back, longer than the test takes to leave its page
# s by which a context's clock may fall short of a sound's length as it ends: Web Audio renders
# in blocks of 128 frames
CLOCK_TRAILS = 0.003
QUIET_BEFORE_RESTING = 5  # s with no sound after which the page lets its audio rest


def played_through(sound):
    """Whether the sound has ended, its context's clock running for the whole of it."""
    return sound['played'] is not None and sound['played'] >= sound['length'] - CLOCK_TRAILS


class SoundSession(unittest.TestCase):
    # Whether the test breaks the browser's sound: only then may the page warn that it plays on
    # without.
    breaks_the_sound = False
    slow = {}  # files held back that many seconds, as a slow network would

    def setUp(self):
        self.url = self.enterContext(served(SITE, WATCH_FROM_THE_START + WATCH_THE_SOUNDS,
                                            self.slow))
        self.page = self.enterContext(ENGINES[ENGINE]())
        self.load()

    def load(self):
        self.page.get(self.url)
        self.assertTrue(wait_for(lambda: self.page.run(PLAYING), STARTUP),
                        'the game never started')

    def tearDown(self):
        self.assertEqual(self.page.run('return pageErrors'), [], 'the page reported errors')
        if not self.breaks_the_sound:
            self.assertEqual(self.warned(), [], 'the page warned of no sound')
        console = self.page.console() or []
        self.assertEqual([line for line in console
                          if not (self.breaks_the_sound and WARNING in line)], [],
                         'the page wrote to the console')

    def warned(self):
        return self.page.run('return warned')

    def status_after(self, key):
        """What the status line says once the key has been pressed."""
        before = self.page.run(STATUS)
        self.page.key(key)
        wait_for(lambda: self.page.run(STATUS) != before, PATIENCE)
        return self.page.run(STATUS)

    def first_key(self, key):
        """The player's first key, which lets the page sound once the browser has started its
        audio: what the status line says then."""
        said = self.status_after(key)
        self.assert_sounding()
        return said

    def assert_sounding(self):
        self.assertTrue(wait_for(lambda: self.page.run(SOUNDING), PATIENCE),
                        'the browser never started the audio')

    def sounds(self):
        return self.page.run('return sounds')

    def bird_sounds(self):
        return [sound for sound in self.sounds() if sound['bird']]

    def next_bird_sound(self):
        """The sound of the next bird to show, or None where it showed in silence."""
        shown, heard = self.page.run(BIRDS_SHOWN), len(self.bird_sounds())
        self.assertTrue(wait_for(lambda: self.page.run(BIRDS_SHOWN) > shown, EVERY_BIRD_SHOWN),
                        'no bird showed')
        # The sound starts in the turn of play that shows the bird, before the page is drawn.
        return self.bird_sounds()[heard] if len(self.bird_sounds()) > heard else None

    def heard(self, sound):
        """Whether a sound that the page started plays through on a running clock: waits for
        its end."""
        return sound is not None and bool(wait_for(
            lambda: played_through(self.sounds()[sound['index']]), PATIENCE))


class SoundTest(SoundSession):
    def test_before_the_players_first_key_the_birds_are_silent(self):
        if ENGINE == 'firefox':
            self.skipTest("puppeteer's every script in Firefox counts as the player's gesture")
        self.assertIsNone(self.next_bird_sound())
        self.assertEqual(self.sounds(), [])

    def test_the_synthesiser_comes_once_a_sound_may_play(self):
        # Nothing sounds before the first bird or the player's first gesture: what only sound
        # needs must not delay the first bird on a slow network.
        if ENGINE == 'firefox':
            self.skipTest("puppeteer's every script in Firefox counts as the player's gesture")
        self.assertTrue(wait_for(lambda: self.page.run(SYNTHESISER_ASKED), EVERY_BIRD_SHOWN),
                        'the synthesiser was never asked for')
        asked, bird = self.page.run(SYNTHESISER_ASKED)
        self.assertGreaterEqual(asked, bird, 'the synthesiser was asked for before the first bird')

    def test_each_bird_is_heard_where_it_shows_with_its_number_of_pulses(self):
        self.first_key('h')  # the keys said
        heard = {}
        wait_for(lambda: heard.update((sound['bird']['key'], sound)
                                      for sound in self.bird_sounds() if played_through(sound))
                 or len(heard) == ALL_BIRDS, EVERY_BIRD_SHOWN, step=0.5)
        self.assertEqual(sorted(heard), ['1', '2', '3'], 'not every bird was heard')
        for key, sound in sorted(heard.items()):
            with self.subTest(bird=key):
                self.assertEqual((sound['channels'], sound['rate']), (2, SAMPLE_RATE))
                self.assertEqual(sound['pulses'], int(key))
                left, right = sound['energy']
                self.assertAlmostEqual(right / (left + right), sound['bird']['across'],
                                       delta=ACROSS_TOLERANCE)

    def test_s_switches_the_sound_off_says_so_and_is_kept_for_the_next_game(self):
        for key, said, kept, silent in (('s', 'Sound off', 'off', True),
                                        ('s', 'Sound on', 'on', False)):
            with self.subTest(said):
                self.load()
                self.assertEqual(self.status_after(key), said)
                self.assertEqual(self.page.run(KEPT, 'sound'), kept)
                self.load()
                self.first_key('h')
                sound = self.next_bird_sound()
                self.assertEqual(sound is None, silent, f'{said}, yet a bird was heard or not')
                if silent:
                    self.assertEqual(self.sounds(), [])
                else:
                    self.assertTrue(self.heard(sound), 'the bird\'s sound never played')

    def test_m_plays_both_ears_the_same_and_stereo_again(self):
        press = self.first_key
        for said, kept, same in (('Mono', 'on', True), ('Stereo', 'off', False)):
            with self.subTest(said):
                self.assertTrue(press('m').startswith(said))
                press = self.status_after
                self.assertEqual(self.page.run(KEPT, 'mono'), kept)
                sound = self.next_bird_sound()
                self.assertTrue(self.heard(sound), 'the bird was not heard')
                # In stereo no bird is ever heard exactly in the middle of the field.
                self.assertEqual(sound['same'], same)

    def test_a_press_or_a_tap_as_the_first_gesture_lets_the_birds_be_heard(self):
        if ENGINE == 'firefox':
            self.skipTest("puppeteer's every script in Firefox counts as the player's gesture: "
                          "the page makes its audio before any")
        for gesture in ('press', 'tap'):
            with self.subTest(gesture):
                if gesture == 'tap' and ENGINE == 'webkit':
                    self.skipTest("WebKitGTK's WebDriver makes a finger's tap a mouse's press")
                self.load()
                self.assertEqual(self.page.run('return contexts.length'), 0,
                                 'the audio was made before the gesture')
                getattr(self.page, gesture)(*self.page.run(FIELD_CORNER))
                self.assert_sounding()
                self.assertTrue(self.heard(self.next_bird_sound()), 'the bird was not heard')

    def test_after_its_quiet_seconds_the_audio_rests_and_the_next_bird_is_heard(self):
        self.assertEqual(self.first_key('p'), 'Paused')  # nothing sounds while the game waits
        self.assertTrue(wait_for(lambda: self.page.run(RESTING), QUIET_BEFORE_RESTING + PATIENCE),
                        'the audio never rested')
        self.assertEqual(self.status_after('p'), 'Playing on')
        self.assertTrue(self.heard(self.next_bird_sound()), 'the bird was not heard')

    def test_without_sound_the_game_plays_on_silently_with_one_warning(self):
        self.breaks_the_sound = True
        for breaking, lost_at_the_first_bird in (('missing', False), ('refused', False),
                                                 ('lost', True), ('cut', False)):
            with self.subTest(breaking):
                self.page.run("sessionStorage.setItem('soundBreaks', arguments[0])", breaking)
                self.load()
                self.page.key('h')
                if lost_at_the_first_bird:
                    self.assert_sounding()
                    self.assertTrue(self.heard(self.next_bird_sound()), 'the bird was not heard')
                    self.page.run('contexts[0].close()')
                    wait_for(self.warned, PATIENCE)
                heard = len(self.sounds())
                self.assertIsNone(self.next_bird_sound())
                self.assertEqual(len(self.sounds()), heard)
                self.page.key('h')  # another gesture: no second try, no second warning
                [warning] = self.warned()
                self.assertTrue(warning.startswith(WARNING), warning)


class LeavingTest(SoundSession):
    """The synthesiser held back, as a slow network would."""
    slow = {'sound.wasm': HELD}

    def test_a_page_left_while_its_synthesiser_comes_warns_of_nothing(self):
        # A page left stops its downloads: that is no failure of the sound to warn of.
        if ENGINE == 'webkit':
            self.skipTest("WebKitGTK's WebDriver shows no console, and the page left is gone")
        self.first_key('h')
        self.assertTrue(wait_for(lambda: self.page.run('return synthesiserAsked'), PATIENCE),
                        'the synthesiser was never asked for')
        self.load()  # the console, the left page's too, is read as the test ends


if __name__ == '__main__':
    SITE = sys.argv.pop(1)
    ENGINE = sys.argv.pop(1)
    # Chromium and WebKitGTK would play to nowhere themselves; Firefox needs a device.
    with null_audio_device():
        result = unittest.main(verbosity=2, exit=False).result
    sys.exit(not result.wasSuccessful())
