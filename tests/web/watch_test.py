#!/usr/bin/python3
"""Replays watched in the page, against the desktop harness: a demo the harness recorded from a
scripted game (the page's replay script, started four seconds later so that the menu shows
first) is watched from a link and from a file. At a moment on each screen (menu, play,
result), reached by playing and pausing and by a link's &t=S&pause=1, the canvas holds the
harness's --shot picture of that moment, pixel for pixel; pause holds the picture, resume goes
on from it, x4 goes about four times as fast, the run ends with the harness's final score and
writes no score. A damaged demo dropped on the page is refused with the harness's line, a link
to another site is refused without a request, Restart plays "Watch this game" again from its
beginning, and Stop takes the player back to their own game, held meanwhile, its recording going
on without the time it was held. Also: the harness's --shot at a frame's
exact time is that frame.

Usage: watch_test.py SITE_FOLDER NATIVE_BUILD [ENGINE]   (as page_test.py)
"""
import argparse
import base64
import functools
import http.server
import io
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

from PIL import Image, ImageChops

import browsers
import page_test
from page_test import QuietHandler, QuietServer, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
MENU_MS = 4000  # the script's game starts here


def shifted_script(ms, longer_end):
    """The page's replay script with every command `ms` later, and its end `longer_end` later
    still (the result stays on show that long)."""
    lines = []
    with open(page_test.REPLAY_SCRIPT) as f:
        for line in f:
            head, _, rest = line.partition(' ')
            if head.isdigit():
                line = '%d %s' % (int(head) + ms + (longer_end if rest.strip() == 'end' else 0),
                                  rest)
            lines.append(line)
    return ''.join(lines)


class Harness:
    """The desktop's replay harness, each run on a fresh copy of the desktop's data, in one
    folder (the demos' names in its lines are as given there)."""

    def __init__(self, native_build, work):
        self.program = os.path.join(native_build, 'tools', 'replay', 'kvim3-replay')
        if not os.access(self.program, os.X_OK):
            raise AssertionError(self.program + ' is missing: build the plain preset first')
        self.data = os.path.join(native_build, 'data')
        self.work = work

    def run(self, *args):
        data = tempfile.mkdtemp(prefix='data-', dir=self.work)
        shutil.copytree(self.data, data, dirs_exist_ok=True)
        try:
            return subprocess.run([self.program, '--dir', data] + list(args), cwd=self.work,
                                  capture_output=True, text=True, timeout=300)
        finally:
            shutil.rmtree(data, ignore_errors=True)

    def trace(self, demo):
        run = self.run('--demo', demo, '--trace', 'trace.csv')
        if run.returncode != 0:
            raise AssertionError('the harness failed on %s: %s' % (demo, run.stderr))
        with open(os.path.join(self.work, 'trace.csv')) as f:
            rows = f.read().splitlines()
        header = rows[0].split(',')
        return run, [dict(zip(header, map(int, row.split(',')))) for row in rows[1:]]

    def shots(self, demo, times):
        """The harness's pictures of the demo at those recorded milliseconds."""
        args = ['--demo', demo]
        for ms in times:
            args += ['--shot', str(ms), 'shot-%d.bmp' % ms]
        run = self.run(*args)
        if run.returncode != 0:
            raise AssertionError('the harness failed: ' + run.stderr)
        pictures = {}
        for ms in times:
            path = os.path.join(self.work, 'shot-%d.bmp' % ms)
            with Image.open(path) as picture:
                pictures[ms] = picture.convert('RGB')
            os.remove(path)
        return pictures


def differs(a, b):
    """None when the pictures are the same, else how they differ."""
    if a.size != b.size:
        return 'sizes %s and %s' % (a.size, b.size)
    box = ImageChops.difference(a, b).getbbox()
    if not box:
        return None
    pixels = sum(1 for p, q in zip(a.getdata(), b.getdata()) if p != q)
    return '%d pixels differ, within %s' % (pixels, box)


class Recorded:
    """The demo every test watches, recorded and traced by the harness once."""

    def __init__(self, native_build):
        self.work = tempfile.mkdtemp(prefix='kvim3-watch-')
        self.harness = Harness(native_build, self.work)
        with open(os.path.join(self.work, 'game.txt'), 'w') as f:
            f.write(shifted_script(MENU_MS, 3000))
        run = self.harness.run('--script', 'game.txt', '--record', 'game.k3d')
        if run.returncode != 0:
            raise AssertionError('recording failed: ' + run.stderr)
        _, self.rows = self.harness.trace('game.k3d')
        self.times = [row['t_ms'] for row in self.rows]
        self.result_ms = next(r['t_ms'] for r in self.rows if r['gameover'])
        self.final_score = self.rows[-1]['score']
        with open(os.path.join(self.work, 'game.k3d'), 'rb') as f:
            self.bytes = f.read()

    def frame_at(self, ms):
        """The recorded time of the first frame at or after `ms`."""
        return next(t for t in self.times if t >= ms)

    def screen(self, ms):
        row = next(r for r in self.rows if r['t_ms'] == ms)
        return 'result' if row['gameover'] else 'menu' if row['paused'] else 'play'


RECORDED = None


class CountingHandler(QuietHandler):
    """Another site: it keeps every path asked of it."""
    asked = []

    def do_GET(self):
        CountingHandler.asked.append(self.path)
        super().do_GET()


class SiteHandler(QuietHandler):
    """The page's site, with the recorded demos under /demos/."""

    def translate_path(self, path):
        name = urllib.parse.urlsplit(path).path
        if name.startswith('/demos/'):
            return os.path.join(RECORDED.work, os.path.basename(name))
        return super().translate_path(path)


def serve(handler, folder):
    server = QuietServer(('127.0.0.1', 0), functools.partial(handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, 'http://127.0.0.1:%d/' % server.server_address[1]


class HarnessShotTest(unittest.TestCase):
    def test_a_shot_at_a_frames_exact_time_is_that_frame(self):
        # Frames in play, where every frame's picture differs from the one before.
        times = RECORDED.times
        k = times.index(RECORDED.frame_at(20000))
        before, at, after = times[k - 1], times[k], times[k + 1]
        self.assertLess(before + 1, at, 'frames at least 2 ms apart')
        shots = RECORDED.harness.shots('game.k3d', [before, before + 1, at, at + 1, after])
        self.assertIsNone(differs(shots[at], shots[before + 1]), 'the frame at its time')
        self.assertIsNotNone(differs(shots[at], shots[before]), 'not the frame before')
        self.assertIsNone(differs(shots[at + 1], shots[after]), 'after it: the next frame')
        self.assertIsNotNone(differs(shots[at], shots[after]))


class WatchTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site, cls.url = serve(SiteHandler, page_test.SITE)
        cls.elsewhere, cls.elsewhere_url = serve(CountingHandler, RECORDED.work)

    @classmethod
    def tearDownClass(cls):
        for server in (cls.site, cls.elsewhere):
            server.shutdown()
            server.server_close()

    def setUp(self):
        self.browser = browsers.start(page_test.ENGINE)

    def tearDown(self):
        browsers.stop(self.browser)

    def js(self, script, *args):
        return self.browser.js(script, *args)

    def open(self, query=''):
        self.browser.open(self.url + query)

    def wait_for_player(self):
        wait_for('the player\'s game', lambda: self.js(
            'return typeof Module !== "undefined" && Module.gameRunning === true'), 300)

    def shown(self):
        """The recorded time of the replay's picture on show, and whether it is paused."""
        return self.js("""
            var p = document.getElementById('watch-progress');
            var c = document.getElementById('watch-canvas');
            if (document.getElementById('watch').hidden || c.hidden) return null;
            return [p.value, document.getElementById('watch-pause').getAttribute('aria-pressed')
                    === 'true', performance.now()];""")

    def wait_shown(self, what, check, timeout=60):
        return wait_for(what, lambda: (lambda s: s if s and check(*s) else None)(self.shown()),
                        timeout)

    def picture(self):
        """The replay's canvas, as toDataURL gives it: the game's 640x480 picture."""
        url = self.js("return document.getElementById('watch-canvas').toDataURL('image/png')")
        data = base64.b64decode(url.split(',', 1)[1])
        return Image.open(io.BytesIO(data)).convert('RGB')

    def button(self, label):
        """Clicks the replay's button of that accessible name."""
        found = self.js("""
            var all = document.querySelectorAll('#watch button');
            for (var i = 0; i < all.length; i++) {
              var b = all[i];
              if ((b.getAttribute('aria-label') || b.textContent) === arguments[0]) {
                if (!b.id) b.id = 'watch-button-' + i;
                return b.id;
              }
            }
            return null;""", label)
        self.assertIsNotNone(found, 'a button named ' + label)
        self.browser.click_element(found)

    def choose_file(self, name, data):
        self.js("""
            var field = document.getElementById('watch-file');
            var files = new DataTransfer();
            files.items.add(new File([new Uint8Array(arguments[1])], arguments[0]));
            field.files = files.files;
            field.dispatchEvent(new Event('change'));""", name, list(data))

    def drop_file(self, name, data):
        """The file dropped on the page, as a player drags it there."""
        self.js("""
            var files = new DataTransfer();
            files.items.add(new File([new Uint8Array(arguments[1])], arguments[0]));
            document.getElementById('stage').dispatchEvent(new DragEvent('drop', {
                dataTransfer: files, bubbles: true, cancelable: true}));""", name, list(data))

    def line(self):
        return self.js("return document.getElementById('watch-line').textContent")

    def notice(self):
        return self.js("""var n = document.getElementById('notice');
                          return n.hidden ? null : n.textContent;""")

    def assert_picture_is_harness(self, ms, picture):
        shot = RECORDED.harness.shots('game.k3d', [ms])[ms]
        self.assertIsNone(differs(picture, shot), 'the picture at %d ms (%s)'
                          % (ms, RECORDED.screen(ms)))

    # --- the tests ------------------------------------------------------------------------

    def test_a_link_opens_paused_at_its_time_on_the_harness_picture(self):
        moments = [RECORDED.frame_at(2000), RECORDED.frame_at(30000),
                   RECORDED.frame_at(RECORDED.result_ms + 500)]
        self.assertEqual([RECORDED.screen(ms) for ms in moments], ['menu', 'play', 'result'])
        for ms in moments:
            self.open('?watch=demos/game.k3d&t=%.3f&pause=1' % (ms / 1000))
            shown = self.wait_shown('the replay paused at %d ms' % ms,
                                    lambda at, paused, now: paused and at > 0, 120)
            self.assertEqual(shown[0], ms)
            self.assert_picture_is_harness(ms, self.picture())
        self.assertEqual(self.browser.console_errors(), [])

    def test_a_replay_played_paused_sped_up_and_to_its_end(self):
        self.open()
        self.wait_for_player()
        self.choose_file('game.k3d', RECORDED.bytes)
        self.wait_shown('the replay\'s first frame', lambda at, paused, now: at >= 0)
        self.button('Pause')
        menu = self.wait_shown('paused', lambda at, paused, now: paused)
        self.assertLess(menu[0], MENU_MS, 'paused on the menu')
        held = self.picture()
        time.sleep(2.5)
        self.assertEqual(self.shown()[0], menu[0], 'pause holds the time')
        self.assertIsNone(differs(self.picture(), held), 'pause holds the picture')
        self.assert_picture_is_harness(int(menu[0]), held)

        self.button('Resume')
        self.wait_shown('the game', lambda at, paused, now: at > MENU_MS + 1000)
        self.button('Speed x4')
        first = self.wait_shown('x4', lambda at, paused, now: True)
        time.sleep(3)
        last = self.shown()
        rate = (last[0] - first[0]) / (last[2] - first[2])
        print('FIGURE web_watch_x4_rate %.2f' % rate)
        # A guard that x4 is neither x2 nor x8, not a benchmark.
        self.assertGreater(rate, 2.6)
        self.assertLess(rate, 6.0)
        self.button('Pause')
        play = self.wait_shown('paused in play', lambda at, paused, now: paused)
        self.assertEqual(RECORDED.screen(int(play[0])), 'play')
        self.assert_picture_is_harness(int(play[0]), self.picture())

        self.button('Speed x8')
        self.button('Resume')
        # Near the result at x8, then x1: at x8 the result's few seconds pass in a moment.
        self.wait_shown('the game\'s end', lambda at, paused, now: at > RECORDED.result_ms - 8000,
                        120)
        self.button('Speed x1')
        self.wait_shown('the result', lambda at, paused, now: at > RECORDED.result_ms + 200, 60)
        self.button('Pause')
        result = self.wait_shown('paused on the result', lambda at, paused, now: paused)
        self.assertEqual(RECORDED.screen(int(result[0])), 'result')
        self.assert_picture_is_harness(int(result[0]), self.picture())

        self.button('Resume')
        said = wait_for('the replay\'s end', lambda: 'ended' in self.line() and self.line(), 60)
        self.assertIn('Final score: %d' % RECORDED.final_score, said)
        scores = self.js("""return Array.prototype.map.call(
            document.querySelectorAll('#watch-results li'), function (i) { return i.textContent; });""")
        self.assertEqual(scores, [str(RECORDED.final_score)])
        # The demo's player kept that score with Enter; the watcher's stays unwritten.
        self.assertIsNone(self.js("""
            try { return Array.from(Module.FS.readFile('/kvim3/Frags.frg')); }
            catch (e) { return null; }"""))

        self.button('Stop')
        wait_for('the player\'s game back', lambda: self.js("""
            return document.getElementById('watch').hidden &&
                   !document.getElementById('canvas').hidden;"""), 10)
        self.assertEqual(self.browser.console_errors(), [])

    def test_damaged_and_foreign_replays_are_refused(self):
        damaged = bytearray(RECORDED.bytes)
        middle = len(damaged) // 2
        damaged[middle:middle + 4] = bytes(b ^ 0x5A for b in damaged[middle:middle + 4])
        with open(os.path.join(RECORDED.work, 'damaged.k3d'), 'wb') as f:
            f.write(damaged)
        run = RECORDED.harness.run('--demo', 'damaged.k3d')
        self.assertEqual(run.returncode, 2)
        harness_line = run.stderr.strip().replace('kvim3-replay: ', '', 1)
        self.assertIn('damaged.k3d is damaged at byte', harness_line)

        self.open()
        self.wait_for_player()
        self.drop_file('damaged.k3d', damaged)
        wait_for('the refusal', lambda: self.js(
            "return document.getElementById('watch-line').className === 'failed'"), 60)
        self.assertEqual(self.line(), harness_line)

        CountingHandler.asked.clear()
        elsewhere = self.elsewhere_url + 'game.k3d'
        links = [
            (elsewhere, 'points to another site'),
            ('//' + elsewhere.split('//', 1)[1], 'points to another site'),
            ('javascript:fetch(%r)' % elsewhere, 'points to another site'),
            ('demos/game.k3d&t=ten', 'time (t) is not a number'),
            ('demos/game.k3d&t=99999', 'time (t) is not a number'),
        ]
        for link, said in links:
            query = '?watch=' + urllib.parse.quote(link, safe='&=')
            self.open(query)
            notice = wait_for('the refusal of ' + link, self.notice, 60)
            self.assertIn(said, notice, link)
            self.assertTrue(self.js("return document.getElementById('watch').hidden"), link)
        self.assertEqual(CountingHandler.asked, [], 'nothing asked of the other site')

    def test_stop_gives_back_the_players_own_game_as_it_was(self):
        self.open()
        self.wait_for_player()
        started = self.js('return performance.now()')
        self.js("""
            ['keydown', 'keyup'].forEach(function (type) {
              var e = new KeyboardEvent(type, {key: ' ', code: 'Space', bubbles: true});
              Object.defineProperty(e, 'keyCode', {get: function () { return 32; }});
              window.dispatchEvent(e);
            });""")
        time.sleep(2)
        # "Watch this game" is offered after a result; here it is asked for in play.
        self.js("document.getElementById('watch-this').hidden = false")
        self.browser.click_element('watch-this')
        opened = self.wait_shown('the session\'s replay', lambda at, paused, now: at >= 0)
        self.wait_shown('its end', lambda at, paused, now: at > 1500)
        self.button('Restart')
        self.wait_shown('its beginning again', lambda at, paused, now: 0 < at < 1500)
        said = wait_for('the end of the session\'s replay', lambda: 'cut short' in self.line()
                        and self.line(), 60)
        self.assertIn('this-game.k3d ends at frame', said)
        self.button('Stop')
        back = wait_for('the player\'s game back', lambda: self.js("""
            return document.getElementById('watch').hidden &&
                   !document.getElementById('canvas').hidden && performance.now();"""), 10)
        time.sleep(1)
        session = bytes(self.js("""
            return Array.from(Module.FS.readFile(Module.UTF8ToString(Module._kvim_save_replay())));"""))
        ended = self.js('return performance.now()')
        with open(os.path.join(RECORDED.work, 'session.k3d'), 'wb') as f:
            f.write(session)
        run, rows = RECORDED.harness.trace('session.k3d')
        self.assertIn('the recording was cut short', run.stderr)
        # The session's game goes on in play, and its recorded time leaves out the time it
        # was held (from the replay's first frame to Stop, at least).
        self.assertEqual((rows[-1]['paused'], rows[-1]['gameover']), (0, 0))
        held = back - opened[2]
        recorded = rows[-1]['t_ms'] - rows[0]['t_ms']
        self.assertLess(recorded, ended - started - held + 500,
                        'recorded %d ms of %d, %d held' % (recorded, ended - started, held))
        self.assertGreater(recorded, 2000)
        self.assertEqual(self.browser.console_errors(), [])


if __name__ == '__main__':
    arguments = argparse.ArgumentParser(description='Replays watched in the page.')
    arguments.add_argument('site')
    arguments.add_argument('native_build')
    arguments.add_argument('engine', nargs='?', default='chromium', choices=browsers.ENGINES)
    given, unittest_arguments = arguments.parse_known_args()
    page_test.SITE, page_test.NATIVE_BUILD, page_test.ENGINE = (given.site, given.native_build,
                                                                given.engine)
    if not page_test.browser_starts():
        sys.exit(page_test.SKIPPED)
    RECORDED = Recorded(given.native_build)
    try:
        ran = unittest.main(argv=sys.argv[:1] + unittest_arguments, verbosity=2, exit=False)
    finally:
        shutil.rmtree(RECORDED.work, ignore_errors=True)
    sys.exit(0 if ran.result.wasSuccessful() else 1)
