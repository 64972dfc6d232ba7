#!/usr/bin/python3
"""The browser binding, end to end: the built page in headless Chromium, played as a player plays
it. The rules themselves are tested on the headless binding; these tests prove the page shows
the scene, takes presses and clicks, keeps time and runs the end-of-round dialog.

Usage: test_page.py <site folder> [unittest arguments]"""
import sys
import time
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser import chromium, press, served, wait_for

SITE = None

# Records, on the page's own clock, when the scene first shows and when the first bird comes up.
WATCH_FROM_THE_START = """
window.seen = {};
new MutationObserver(() => {
  const field = document.getElementById('field');
  if (!field) return;
  const now = performance.now();
  if (!seen.scene && field.childElementCount) seen.scene = now;
  if (!seen.bird && field.querySelector('img:not([hidden])')) seen.bird = now;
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

# A point of the viewport where a bird that is up lies in front of everything else, or null.
BIRD_POINT = """
for (const bird of document.querySelectorAll('#field img:not([hidden])')) {
  if (!bird.getAttribute('src').endsWith('bird.gif')) continue;
  const r = bird.getBoundingClientRect();
  for (let y = r.top + 4; y < r.bottom; y += 8)
    for (let x = r.left + 4; x < r.right; x += 8)
      if (document.elementFromPoint(x, y) === bird) return [x, y];
}
return null;
"""

CENTRE = """
const r = document.querySelector(arguments[0]).getBoundingClientRect();
return [r.left + r.width / 2, r.top + r.height / 2];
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

ROUND_LENGTH = 40  # seconds in which ten birds can surely be shot


class PageTest(unittest.TestCase):
    def setUp(self):
        self.server = served(SITE)
        url = self.server.__enter__()
        self.browser = chromium()
        self.page = self.browser.__enter__()
        self.page.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument',
                                  {'source': WATCH_FROM_THE_START})
        self.page.get(url)
        self.assertTrue(wait_for(lambda: self.page.execute_script('return seen.scene'), 10),
                        'the scene never showed')

    def tearDown(self):
        errors = [entry['message'] for entry in self.page.get_log('browser')
                  if entry['level'] == 'SEVERE']
        self.browser.__exit__(None, None, None)
        self.server.__exit__(None, None, None)
        self.assertEqual(errors, [], 'the page reported errors')

    def view(self):
        return self.page.execute_script(VIEW)

    def press_at(self, point, **kwargs):
        press(self.page, *point, **kwargs)

    def empty_field_point(self):
        point = self.page.execute_script(EMPTY_FIELD_POINT)
        self.assertIsNotNone(point, 'birds up in both corners of the field')
        return point

    def dialog_open(self):
        return self.page.execute_script("return document.getElementById('dialog').open")

    def shoot_ten_birds(self):
        """Shoots every bird that comes up, reloading whenever the bar runs short, until the
        tenth kill brings up the dialog."""
        deadline = time.monotonic() + ROUND_LENGTH
        while not self.dialog_open() and time.monotonic() < deadline:
            if self.view()['bar'] < 20:
                self.press_at(self.page.execute_script(CENTRE, '#field button'))
            point = self.page.execute_script(BIRD_POINT)
            if point:
                self.press_at(point)
            else:
                time.sleep(0.02)
        self.assertTrue(self.dialog_open(), 'ten kills never brought up the dialog')

    def test_start_shows_the_status_area_with_both_counts_at_zero(self):
        self.assertEqual(self.view(), {
            'labels': ['Killed:', 'Missed:'], 'button': 'Load Gun', 'kills': '0', 'misses': '0',
            'bar': 67, 'pictures': []})
        self.assertEqual(self.page.find_element(By.ID, 'caption').text, 'Zappling')

    def test_every_primary_press_on_the_field_shortens_the_bar(self):
        point = self.empty_field_point()
        self.press_at(point)
        self.assertEqual(self.view()['bar'], 60)  # 905 twips
        self.press_at(point, click_count=2)  # the second press of a double click
        self.assertEqual(self.view()['bar'], 54)  # 805 twips
        self.press_at(point, button='right')
        self.assertEqual(self.view()['bar'], 54)

    def test_load_gun_lengthens_the_bar_and_is_no_shot(self):
        self.press_at(self.page.execute_script(CENTRE, '#field button'))
        self.assertEqual(self.view()['bar'], 133)  # 2000 twips

    def test_the_first_bird_comes_up_one_and_a_half_seconds_after_the_scene_shows(self):
        self.assertTrue(wait_for(lambda: self.page.execute_script('return seen.bird'), 5))
        up_after = self.page.execute_script('return seen.bird - seen.scene')
        self.assertGreater(up_after, 1450)
        self.assertLess(up_after, 1800)
        self.assertEqual(len(self.view()['pictures']), 1)

    def test_the_tenth_kill_waits_for_an_answer_and_yes_plays_on_with_fresh_counts(self):
        self.shoot_ten_birds()
        dialog = self.page.find_element(By.ID, 'dialog')
        self.assertEqual(self.page.find_element(By.ID, 'dialog-title').text, 'Congratulations')
        lines = self.page.find_element(By.ID, 'dialog-text').text.split('\n')
        self.assertEqual(lines[0], 'Herzlichen Glückwunsch, Sie haben es geschafft.')
        self.assertRegex(lines[1], r'^Ihre Highscore beträgt 10-\d+ = [ -]\d+$')
        self.assertEqual(lines[2:], ['Wollen Sie noch ein Spiel?'])
        self.assertEqual(self.page.switch_to.active_element.text, 'Yes')

        # While the dialog waits, no tick and no press reaches the game: the bird just shot
        # would have come back within a second.
        waiting = self.view()
        self.assertEqual(waiting['kills'], '10')
        self.press_at(self.page.execute_script(FIELD_CORNER))
        time.sleep(1.3)
        self.assertEqual(self.view(), waiting)

        self.page.switch_to.active_element.send_keys(Keys.RETURN)
        self.assertTrue(wait_for(lambda: not dialog.is_displayed(), 2))
        after = self.view()
        self.assertEqual((after['kills'], after['misses']), ('0', '0'))
        self.assertEqual(after['bar'], waiting['bar'])
        # The ticks that waited come now: the bird shot last comes up again at once.
        self.assertTrue(wait_for(lambda: self.view()['pictures'], 0.5))

    def test_no_ends_the_game_and_the_page_says_how_to_play_again(self):
        self.shoot_ten_birds()
        self.page.find_element(By.CSS_SELECTOR, '#dialog button[value=no]').click()
        ended = self.page.find_element(By.ID, 'ended')
        self.assertTrue(wait_for(ended.is_displayed, 2))
        self.assertIn('Reload the page', ended.text)

        last = self.view()
        self.press_at(self.page.execute_script(FIELD_CORNER))
        time.sleep(1.3)
        self.assertEqual(self.view(), last)


if __name__ == '__main__':
    SITE = sys.argv.pop(1)
    unittest.main(verbosity=2)
