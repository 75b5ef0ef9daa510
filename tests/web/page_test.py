#!/usr/bin/python3
"""The web edition in a real browser, served from a local server: the menu, a game
started with Space and played to its result, the score written with a one-frame Enter and
found again after a reload as soon as the page says it is kept, a game on a phone by touch
alone, a refused write-back shown and tried again, the page opened and played again with its
server gone, quick reloads that keep every stored file, the two ways to end the game (F10,
the page's End button), missing data named on the page, a frozen tab that comes back at the
game's pace, and a scripted game replayed in the page giving the desktop harness's trace row
by row.

Every test runs in each engine (chromium, firefox, webkit: browsers.py) but those that need
Chromium's DevTools protocol to stand for what a test cannot do otherwise: touch screens, and
a tab frozen as a browser freezes a hidden one.

Usage: page_test.py SITE_FOLDER NATIVE_BUILD [ENGINE]
  SITE_FOLDER   the folder the web build lays the page out in
  NATIVE_BUILD  the desktop build holding tools/replay/kvim3-replay and data/
  ENGINE        chromium (the default), firefox or webkit
Exits with status 77 (skipped) only when the engine's browser cannot start on this machine.
Prints FIGURE lines: the time from opening the page to its first frame, the frames shown per
second while playing, and how long the first and a later visit took to have their data.
"""
import argparse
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

from PIL import Image
from selenium.common.exceptions import SessionNotCreatedException
from selenium.webdriver.common.keys import Keys

import browsers

SITE = None
NATIVE_BUILD = None
ENGINE = 'chromium'
SKIPPED = 77                     # CTest's SKIP_RETURN_CODE for the engine's tests
HERE = os.path.dirname(os.path.abspath(__file__))
REPLAY_SCRIPT = os.path.join(HERE, 'replay_game.txt')
DATA_LIST = os.path.join(HERE, '..', '..', 'game', 'data_files.txt')
STORED_FOLDER = '/kvim3'
WIDTH, HEIGHT = 640, 480
MAGENTA = (255, 0, 255)          # the menu's and the result's titles
CROSSHAIR_RED = (255, 57, 49)    # the crosshair's ring (0xFF3B30 shown at 5-6-5)
FAR_BAND_BOTTOM = 150            # the pointer is held at or above this row in the far band
GAME_SECONDS = 90


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A browser leaving a page drops the fetches it no longer needs.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def near(pixel, colour, tolerance):
    return all(abs(int(a) - b) <= tolerance for a, b in zip(pixel[:3], colour))


def wait_for(what, check, timeout):
    """Polls `check` until it returns a true value; a hang guard, not a time limit."""
    end = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError('timed out waiting for ' + what)
        time.sleep(0.2)


def chromium_only(why):
    """A test that needs Chromium's DevTools protocol; skipped before any browser starts."""
    def mark(test):
        test.chromium_only = why
        return test
    return mark


def serve(folder):
    """A local server of the folder, running; its address."""
    server = QuietServer(('127.0.0.1', 0), functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, 'http://127.0.0.1:%d/' % server.server_address[1]


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server, cls.url = serve(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()

    def setUp(self):
        why = getattr(getattr(self, self._testMethodName), 'chromium_only', None)
        if why and ENGINE != 'chromium':
            self.skipTest('Chromium only: ' + why)
        self.browser = browsers.start(ENGINE)

    def tearDown(self):
        browsers.stop(self.browser)

    # --- the page -------------------------------------------------------------------------

    def js(self, script, *args):
        return self.browser.js(script, *args)

    def assert_no_console_errors(self):
        self.assertEqual(self.browser.console_errors(), [], 'no error in the console')

    def open_page(self):
        """Opens (or reloads) the page and waits for the game's first frame."""
        self.browser.open(self.url)
        wait_for('the first frame', lambda: self.js('return Module.gameRunning === true'), 300)
        self.browser.console_errors()  # (kept, to be checked at the test's end)

    def displayed(self, element_id):
        return self.js("""var e = document.getElementById(arguments[0]);
                          return e.getClientRects().length > 0 &&
                                 getComputedStyle(e).visibility !== 'hidden';""", element_id)

    def picture(self):
        """The canvas as the player sees it, brought back to the game's 640x480."""
        shot = Image.open(io.BytesIO(self.browser.element_png('canvas'))).convert('RGB')
        return shot.resize((WIDTH, HEIGHT), Image.NEAREST)

    def pixels_near(self, picture, colour, box, tolerance=40):
        left, top, right, bottom = box
        data = picture.load()
        return [(x, y) for y in range(top, bottom) for x in range(left, right)
                if near(data[x, y], colour, tolerance)]

    def black_share(self, picture):
        data = list(picture.getdata())
        return sum(1 for p in data if max(p) < 24) / len(data)

    def press(self, key):
        self.browser.press(key)

    def tap(self, key, key_code):
        """The key down and up in one go, so both reach the game within one of its frames."""
        self.js("""
            var key = arguments[0], code = arguments[1];
            ['keydown', 'keyup'].forEach(function (type) {
                var e = new KeyboardEvent(type, {key: key, code: key, bubbles: true,
                                                 cancelable: true});
                Object.defineProperty(e, 'keyCode', {get: function () { return code; }});
                Object.defineProperty(e, 'which', {get: function () { return code; }});
                window.dispatchEvent(e);
            });""", key, key_code)

    def touch_at(self, x, y):
        """A finger's tap at the page's CSS position (x, y): touch events only, no mouse."""
        for kind, points in (('touchStart', [{'x': x, 'y': y}]), ('touchEnd', [])):
            self.browser.cdp('Input.dispatchTouchEvent', {'type': kind, 'touchPoints': points})

    def touch_picture(self, x, y):
        """A tap on the picture's (x, y)."""
        box = self.js("""var r = document.getElementById('canvas').getBoundingClientRect();
                         return [r.left, r.top, r.width, r.height];""")
        self.touch_at(box[0] + (x + 0.5) * box[2] / WIDTH, box[1] + (y + 0.5) * box[3] / HEIGHT)

    def touch_button(self, key):
        box = self.js("""var r = document.querySelector('#touch-keys [data-key=' + arguments[0] +
                                                        ']').getBoundingClientRect();
                         return [r.left + r.width / 2, r.top + r.height / 2];""", key)
        self.touch_at(box[0], box[1])

    def notice(self):
        return self.js("""
            var notice = document.getElementById('notice');
            return notice.hidden ? null : notice.textContent;""")

    def point_at(self, x, y):
        """Moves the pointer over the picture's (x, y) (the actions measure from the middle)."""
        w, h = self.js("""var r = document.getElementById('canvas').getBoundingClientRect();
                          return [r.width, r.height];""")
        self.browser.point_at('canvas', round((x + 0.5) * w / WIDTH - w / 2),
                              round((y + 0.5) * h / HEIGHT - h / 2))

    def stored_score(self):
        return self.js("""
            try { return Array.from(Module.FS.readFile(arguments[0] + '/Frags.frg')); }
            catch (e) { return null; }""", STORED_FOLDER)

    def stored_paths(self):
        """The paths IndexedDB keeps for the stored folder, as the next visit will find them."""
        return self.browser.js_async("""
            var done = arguments[arguments.length - 1];
            var open = indexedDB.open(arguments[0]);
            open.onerror = function () { done(null); };
            open.onsuccess = function () {
                var db = open.result;
                var keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
                keys.onsuccess = function () { db.close(); done(keys.result); };
                keys.onerror = function () { db.close(); done(null); };
            };""", STORED_FOLDER)

    def save_replay(self):
        """Presses "Save replay" and returns the file the page hands the browser: its name and
        bytes, taken from the link the page clicks."""
        self.js("""
            window.savedReplay = null;
            document.addEventListener('click', function take(e) {
                var link = e.target;
                if (link.tagName !== 'A' || !link.download) return;
                e.preventDefault();
                document.removeEventListener('click', take, true);
                fetch(link.href).then(function (r) { return r.arrayBuffer(); }).then(function (b) {
                    window.savedReplay = {name: link.download,
                                          bytes: Array.from(new Uint8Array(b))};
                });
            }, true);""")
        self.browser.click_element('save-replay')
        saved = wait_for('the replay file', lambda: self.js('return window.savedReplay'), 10)
        return saved['name'], bytes(saved['bytes'])

    def desktop_replay(self, *args):
        """Runs the desktop's harness on a copy of the desktop's data; returns the completed
        process and the trace's rows."""
        replay = os.path.join(NATIVE_BUILD, 'tools', 'replay', 'kvim3-replay')
        self.assertTrue(os.access(replay, os.X_OK),
                        replay + ' is missing: build the plain preset first (./test.sh does)')
        work = tempfile.mkdtemp(prefix='kvim3-replay-')
        try:
            shutil.copytree(os.path.join(NATIVE_BUILD, 'data'), os.path.join(work, 'data'))
            trace = os.path.join(work, 'trace.csv')
            run = subprocess.run([replay, '--dir', os.path.join(work, 'data'), '--trace', trace]
                                 + list(args), capture_output=True, text=True, timeout=300)
            rows = []
            if os.path.exists(trace):
                with open(trace) as f:
                    rows = f.read().splitlines()
            return run, rows
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def run_replay_page(self, script=None, demo=None):
        """Runs a script, or a demo file, in replay.html; returns the status, the trace's rows
        and the status line."""
        self.browser.open(self.url + 'replay.html')
        wait_for('the replay page', lambda: self.js(
            'return !document.getElementById("run").disabled'), 120)
        if demo:
            # The file field, filled as by the player's choice (drivers differ in how they
            # choose files; the page reads the field either way).
            with open(demo, 'rb') as f:
                self.js("""
                    var field = document.getElementById('demo');
                    var files = new DataTransfer();
                    files.items.add(new File([new Uint8Array(arguments[1])], arguments[0]));
                    field.files = files.files;""", os.path.basename(demo), list(f.read()))
        else:
            self.js('document.getElementById("script").value = arguments[0]', script)
        self.browser.click_element('run')
        status = wait_for('the replay to end', lambda: self.js(
            'return Module.replayStatus === null ? null : [Module.replayStatus]'), 300)[0]
        page = self.js("""try { return Module.FS.readFile('/replay/trace.csv', {encoding: 'utf8'}); }
                          catch (e) { return ''; }""")
        return status, page.splitlines(), self.js(
            'return document.getElementById("status").textContent')

    def ended_text(self):
        return self.js("""
            var ended = document.getElementById('ended');
            return ended.hidden ? null : ended.textContent;""")

    def assert_menu(self):
        picture = wait_for('the menu', lambda: self.menu_or_none(), 30)
        title = self.pixels_near(picture, MAGENTA, (100, 60, 300, 76))
        self.assertGreater(len(title), 40, 'the menu title in magenta')
        elsewhere = self.pixels_near(picture, MAGENTA, (0, 80, WIDTH, HEIGHT))
        self.assertEqual(elsewhere, [], 'magenta only in the title')
        self.assertGreater(self.black_share(picture), 0.9, 'the menu is text on black')

    def menu_or_none(self):
        picture = self.picture()
        return picture if self.pixels_near(picture, MAGENTA, (100, 60, 300, 76)) else None

    # --- the tests ------------------------------------------------------------------------

    def test_game_played_to_its_result_keeps_the_score_across_a_reload(self):
        opened = time.monotonic()
        self.open_page()
        first_visit_s = time.monotonic() - opened
        print('FIGURE web_first_frame_ms_first_visit %.0f' % self.js('return Module.firstFrameMs'))
        self.assert_menu()

        # The first click starts the sound (and asks for the pointer lock), where the browser
        # has a sound device to start.
        self.point_at(320, 240)
        self.browser.click()
        if self.browser.plays_sound:
            wait_for('the sound to start', lambda: self.js(
                'return Module.SDL2 && Module.SDL2.audioContext.state') == 'running', 10)
        if self.browser.lock_undoes_moves:
            # The game goes on with the pointer free, as where a browser refuses the lock.
            self.js('document.exitPointerLock()')

        self.press(Keys.SPACE)
        started = time.monotonic()
        field = wait_for('the play field', lambda: (lambda p: p if self.black_share(p) < 0.3
                                                     else None)(self.picture()), 10)
        panel = field.crop((0, 440, WIDTH, HEIGHT))
        self.assertLess(self.black_share(panel), 0.5, 'the panel under the play field')

        # Far band: the pointer moved below it is held on the band's bottom row, as
        # SetCursorPos holds it on the desktop. The crosshair is where its ring's red comes or
        # goes between two pictures with the pointer at two places; the field stays put.
        self.point_at(200, 420)
        time.sleep(0.5)
        before = self.picture()
        self.point_at(400, 420)
        time.sleep(0.5)
        after = self.picture()
        ring_before = set(self.pixels_near(before, CROSSHAIR_RED, (0, 0, WIDTH, 440), 12))
        ring_after = set(self.pixels_near(after, CROSSHAIR_RED, (0, 0, WIDTH, 440), 12))
        moved = ring_before ^ ring_after
        self.assertGreater(len(moved), 40, 'the crosshair moved with the pointer')
        # (A face rising in the meantime may bring a little red of its own.)
        rows = sorted(y for _, y in moved)
        self.assertAlmostEqual(rows[len(rows) // 2], FAR_BAND_BOTTOM, delta=3,
                               msg='the crosshair centred on the band\'s bottom row')
        held = [y for y in rows if abs(y - FAR_BAND_BOTTOM) <= 16]
        self.assertGreater(len(held), len(rows) / 2, 'the crosshair held in the band')

        self.browser.click()  # fires
        # The frames shown in the last second, as the page counts them, read once a second.
        rates = []
        for _ in range(5):
            time.sleep(1)
            rates.append(self.js('return Module.framesPerSecond'))
        rates.sort()
        print('FIGURE web_play_frames_per_second %d (%s; median of %s)'
              % (rates[2], ENGINE, rates))

        # The game's clock runs out: the result screen, text on black again.
        wait_for('the result screen', lambda: self.black_share(self.picture()) > 0.9,
                 GAME_SECONDS + 60 - (time.monotonic() - started))
        result = self.picture()
        self.assertGreater(len(self.pixels_near(result, MAGENTA, (100, 60, 300, 76))), 40,
                           'the result title in magenta')

        # Enter down and up within one frame, as a quick tap can be; the page is reloaded as
        # soon as it says the score is kept, and within a second in any case.
        self.assertIsNone(self.stored_score())
        self.tap('Enter', 13)
        try:
            said = wait_for('the page to say the score is kept',
                            lambda: 'score is kept' in (self.notice() or ''), 1)
        except AssertionError:
            said = False
        score = self.stored_score()
        self.assertIsNotNone(score, 'a one-frame Enter wrote Frags.frg')
        self.assertEqual(len(score), 4)

        # The game just played, saved as a demo, plays again on the desktop to the score kept:
        # the session goes on, so the demo ends without its end mark, which the harness says.
        name, demo = self.save_replay()
        self.assertRegex(name, r'^kvim3-\d{4}-\d\d-\d\d-\d{4}\.k3d$')
        self.assertTrue(demo.startswith(b'kvim3 demo 1\n'), demo[:40])
        print('FIGURE web_demo_bytes %d' % len(demo))
        work = tempfile.mkdtemp(prefix='kvim3-saved-')
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        demo_file = os.path.join(work, name)
        with open(demo_file, 'wb') as f:
            f.write(demo)
        run, rows = self.desktop_replay('--demo', demo_file)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn('without its end', run.stderr)
        last = dict(zip(rows[0].split(','), rows[-1].split(',')))
        self.assertEqual(last['gameover'], '1')
        self.assertEqual(int(last['score']), int.from_bytes(bytes(score), 'little', signed=True))

        opened = time.monotonic()
        self.open_page()
        print('FIGURE web_first_frame_ms_later_visit %.0f' % self.js('return Module.firstFrameMs'))
        print('FIGURE web_open_to_first_frame_s first=%.1f later=%.1f'
              % (first_visit_s, time.monotonic() - opened))
        self.assertEqual(self.stored_score(), score, 'Frags.frg kept across the reload')
        self.assertTrue(said, 'the page said the score is kept')
        self.assert_menu()

        # F10 on the menu ends the game; the page says so and offers another.
        self.press(Keys.F10)
        text = wait_for('the page to say the game ended', self.ended_text, 10)
        self.assertIn('The game has ended.', text)
        self.assertTrue(self.displayed('again'))
        self.assert_no_console_errors()

    def test_end_button_closes_the_game_and_play_again_restarts_it(self):
        self.open_page()
        self.assert_menu()
        self.browser.click_element('end')
        text = wait_for('the page to say the game ended', self.ended_text, 10)
        self.assertIn('The game has ended.', text)
        self.browser.click_element('again')
        wait_for('a new game', lambda: self.js(
            'return typeof Module !== "undefined" && Module.gameRunning === true'), 120)
        self.assertIsNone(self.ended_text())
        self.assert_menu()
        self.assert_no_console_errors()

    def test_quick_reloads_keep_every_stored_file(self):
        """Loading the stored folder writes each file into the page's memory; that must not
        count as the game writing it, or a write-back during the load deletes from IndexedDB
        what is not loaded yet, and a later visit cannot start."""
        with open(DATA_LIST) as f:
            data = [line.split()[1] for line in f if line.strip() and not line.startswith('#')]
        self.open_page()
        wait_for('the made data written back', lambda: self.js(
            'return Module.storedFolderFlushes') > 0, 30)
        time.sleep(1)
        for visit in range(3):
            self.open_page()
            time.sleep(0.5)
            self.assertEqual(self.js('return Module.storedFolderFlushes'), 0,
                             'write-backs on later visit %d, which wrote nothing' % (visit + 1))
        stored = self.stored_paths()
        self.assertIsNotNone(stored, 'the stored folder in IndexedDB')
        for path in data:
            self.assertIn(STORED_FOLDER + '/' + path, stored)
        self.assert_menu()
        self.assert_no_console_errors()

    @chromium_only('a phone\'s touch screen is emulated through the DevTools protocol')
    def test_a_phone_plays_a_game_by_touch_alone(self):
        """A landscape phone: touch events only, no mouse and no keyboard. The picture fits, the
        page does not scroll, the buttons for the keys a phone lacks are large enough for a
        finger; a tap starts a game, puts the crosshair where the finger is, a tap on a band's
        icon picks that band, and the result's score is kept with the page's button."""
        self.browser.cdp('Emulation.setDeviceMetricsOverride', {
            'width': 844, 'height': 390, 'deviceScaleFactor': 2, 'mobile': True})
        self.browser.cdp('Emulation.setTouchEmulationEnabled',
                                     {'enabled': True, 'maxTouchPoints': 5})
        self.open_page()
        layout = self.js("""
            var c = document.getElementById('canvas').getBoundingClientRect();
            var buttons = document.querySelectorAll('#touch-keys button');
            return {view: [innerWidth, innerHeight],
                    scroll: [document.documentElement.scrollWidth,
                             document.documentElement.scrollHeight],
                    canvas: [c.left, c.top, c.right, c.bottom],
                    buttons: Array.from(buttons).map(function (b) {
                        var r = b.getBoundingClientRect();
                        return [b.getAttribute('data-key'), r.width, r.height];
                    })};""")
        width, height = layout['view']
        self.assertLessEqual(layout['scroll'][0], width, 'nothing to scroll sideways')
        self.assertLessEqual(layout['scroll'][1], height, 'nothing to scroll down')
        left, top, right, bottom = layout['canvas']
        self.assertTrue(left >= 0 and top >= 0 and right <= width and bottom <= height,
                        'the picture inside the screen: %s' % layout)
        self.assertGreater((bottom - top) / height, 0.6, 'the picture takes most of the height')
        keys = sorted(key for key, _, _ in layout['buttons'])
        self.assertEqual(keys, ['Enter', 'Escape', 'F1', 'F2', 'Space'])
        for key, w, h in layout['buttons']:
            self.assertGreaterEqual(min(w, h), 44, key + ' button large enough for a finger')
        self.assert_menu()

        self.touch_picture(320, 240)
        started = time.monotonic()
        wait_for('a game started by a tap', lambda: self.black_share(self.picture()) < 0.3, 10)

        # The crosshair goes where the finger taps, in the far band.
        ring = {}
        for x in (150, 450):
            self.touch_picture(x, 100)
            time.sleep(0.5)
            ring[x] = set(self.pixels_near(self.picture(), CROSSHAIR_RED, (0, 0, WIDTH, 440), 12))
        moved_to = ring[450] - ring[150]
        self.assertGreater(len(moved_to), 20, 'the crosshair moved with the taps')
        columns = sorted(x for x, _ in moved_to)
        self.assertAlmostEqual(columns[len(columns) // 2], 450, delta=24,
                               msg='the crosshair under the finger')

        # A tap on the near band's icon moves the panel's marker there.
        panel_before = self.picture().crop((80, 448, 272, 480))
        self.touch_picture(80 + 2 * 64 + 32, 464)
        time.sleep(0.5)
        panel_after = self.picture().crop((80, 448, 272, 480))
        changed = [x for x in range(192) for y in range(32)
                   if panel_before.getpixel((x, y)) != panel_after.getpixel((x, y))]
        self.assertTrue(any(x >= 128 for x in changed), 'the near band\'s icon marked')

        wait_for('the result screen', lambda: self.black_share(self.picture()) > 0.9,
                 GAME_SECONDS + 60 - (time.monotonic() - started))
        self.assertIsNone(self.stored_score())
        self.touch_button('Enter')
        wait_for('the page to say the score is kept',
                 lambda: 'score is kept' in (self.notice() or ''), 10)
        score = self.stored_score()
        self.touch_button('Space')
        self.assert_menu()
        self.open_page()
        self.assertEqual(self.stored_score(), score, 'Frags.frg kept across the reload')

        # Upright, the page asks to turn the device.
        self.browser.cdp('Emulation.setDeviceMetricsOverride', {
            'width': 390, 'height': 844, 'deviceScaleFactor': 2, 'mobile': True})
        self.assertTrue(self.displayed('turn'))

    def test_after_a_first_visit_the_page_opens_and_plays_with_the_server_gone(self):
        server, url = serve(SITE)
        try:
            self.browser.open(url)
            wait_for('the first frame', lambda: self.js('return Module.gameRunning === true'),
                     300)
            wait_for('the service worker to keep the site', lambda: self.js(
                'return navigator.serviceWorker.controller !== null'), 60)
            manifest = self.js("""
                return document.querySelector('link[rel=manifest]').href;""")
            self.assertTrue(manifest.endswith('manifest.webmanifest'))
        finally:
            server.shutdown()
            server.server_close()
        self.browser.open(url)
        wait_for('the first frame offline', lambda: self.js(
            'return typeof Module !== "undefined" && Module.gameRunning === true'), 120)
        self.assert_menu()
        self.press(Keys.SPACE)
        wait_for('the play field offline', lambda: self.black_share(self.picture()) < 0.3, 10)

    def test_a_failed_write_back_is_shown_and_tried_again(self):
        """IndexedDB refuses the first write-back of a score (as a full disk would): the page
        says so in words, tries again by itself, says when the score is kept, and the next
        visit finds it."""
        self.open_page()
        self.js("""
            var real = Module.FS.syncfs, refusals = 1;
            Module.FS.syncfs = function (populate, done) {
                if (!populate && refusals > 0) {
                    refusals--;
                    setTimeout(function () { done(new Error('the disk is full')); }, 0);
                    return;
                }
                return real.apply(this, arguments);
            };
            Module.FS.writeFile(arguments[0] + '/Frags.frg', new Uint8Array([7, 0, 0, 0]));""",
                STORED_FOLDER)
        failed = wait_for('the page to say the score is not kept yet', self.notice, 10)
        self.assertIn('Your score could not be kept', failed)
        self.assertIn('the disk is full', failed)
        self.assertIn('trying again', failed)
        wait_for('the page to say the score is kept after all',
                 lambda: 'score is kept' in (self.notice() or ''), 30)
        self.open_page()
        self.assertEqual(self.stored_score(), [7, 0, 0, 0], 'Frags.frg kept across the reload')

    def test_missing_parts_of_the_data_are_named_on_the_page(self):
        """The first visit fetches the pictures the page ships and starts the generator's
        workers for the sounds: a site missing either says which file, instead of waiting."""
        for missing in ('data/gfx/fon.bmp', 'kvim3-data.js'):
            with self.subTest(missing=missing), tempfile.TemporaryDirectory() as site:
                shutil.copytree(SITE, site, dirs_exist_ok=True)
                os.remove(os.path.join(site, missing))
                server, url = serve(site)
                try:
                    self.browser.open(url)
                    text = wait_for('the page to say the game cannot start', self.ended_text, 60)
                finally:
                    server.shutdown()
                    server.server_close()
                self.assertIn('The game cannot start:', text)
                self.assertIn(missing, text)
                self.assertFalse(self.js('return Module.gameRunning'))

    @chromium_only('the tab is frozen through the DevTools protocol')
    def test_a_frozen_tab_goes_on_at_its_pace_when_it_comes_back(self):
        """A tab in the background may get no time at all (here: frozen through the DevTools
        protocol, as a browser freezes a hidden tab); back in front, the game neither makes
        up the lost frames in a burst nor stalls."""
        self.open_page()
        self.assert_menu()
        self.point_at(320, 240)
        self.browser.click()
        self.press(Keys.SPACE)
        wait_for('the play field', lambda: self.black_share(self.picture()) < 0.3, 10)
        self.js("""
            window.testFrames = [];
            var shown = Module.onFrame;
            Module.onFrame = function (count, ms) { testFrames.push(ms); shown(count, ms); };""")
        time.sleep(1)
        frozen_at = self.js('return performance.now()')
        self.browser.cdp('Page.setWebLifecycleState', {'state': 'frozen'})
        time.sleep(3)
        self.browser.cdp('Page.setWebLifecycleState', {'state': 'active'})
        time.sleep(2.5)
        frames = self.js("return testFrames")

        back = next(t for t in frames if t > frozen_at + 2500)
        before = [t for t in frames if t < back]
        self.assertGreater(back - before[-1], 2500, 'no frame while the tab was frozen')
        after = [t for t in frames if back <= t < back + 2000]
        for start in after:
            window = [t for t in after if start <= t < start + 500]
            if start + 500 <= after[-1]:
                # 60 frames a second make 30 in half a second; a burst would make many more.
                self.assertLessEqual(len(window), 40, 'frames in the half second from %.0f ms'
                                     % (start - back))
        print('FIGURE web_frames_in_first_second_after_freeze %d'
              % len([t for t in after if t < back + 1000]))
        # Frames go on (at any pace the machine allows: a loaded machine makes fewer).
        self.assertGreater(len(after), 20, 'frames in the two seconds after the freeze')
        self.assert_no_console_errors()

    def test_replay_in_the_page_gives_the_desktop_trace(self):
        run, desktop = self.desktop_replay('--script', REPLAY_SCRIPT)
        self.assertEqual(run.returncode, 0, run.stderr)
        with open(REPLAY_SCRIPT) as f:
            status, page, _ = self.run_replay_page(script=f.read())
        self.assertEqual(status, 0)

        # The game reached its result with a score, so the rows cover a whole game.
        header = desktop[0].split(',')
        last = dict(zip(header, desktop[-1].split(',')))
        self.assertEqual(last['gameover'], '1')
        self.assertGreater(int(last['score']), 0)
        self.assert_same_rows(page, desktop)
        self.assert_no_console_errors()

    def test_a_demo_replayed_in_the_page_gives_the_desktop_trace(self):
        # A demo of the scripted game, kept by the desktop's harness, then played by both.
        work = tempfile.mkdtemp(prefix='kvim3-demo-')
        self.addCleanup(shutil.rmtree, work, ignore_errors=True)
        demo = os.path.join(work, 'game.k3d')
        run, _ = self.desktop_replay('--script', REPLAY_SCRIPT, '--record', demo)
        self.assertEqual(run.returncode, 0, run.stderr)
        run, desktop = self.desktop_replay('--demo', demo)
        self.assertEqual(run.returncode, 0, run.stderr)
        status, page, said = self.run_replay_page(demo=demo)
        self.assertEqual(status, 0, said)
        self.assertGreater(int(dict(zip(desktop[0].split(','), desktop[-1].split(',')))['score']),
                           0)
        self.assert_same_rows(page, desktop)

        # The same demo with bytes changed in its middle: refused, naming the file.
        with open(demo, 'rb') as f:
            damaged = bytearray(f.read())
        middle = len(damaged) // 2
        damaged[middle:middle + 4] = bytes(b ^ 0x5A for b in damaged[middle:middle + 4])
        damaged_file = os.path.join(work, 'damaged.k3d')
        with open(damaged_file, 'wb') as f:
            f.write(damaged)
        status, _, said = self.run_replay_page(demo=damaged_file)
        self.assertEqual(status, 2)
        self.assertIn('damaged.k3d is damaged at byte', said)

    def assert_same_rows(self, page, desktop):
        for row, (mine, theirs) in enumerate(zip(page, desktop)):
            self.assertEqual(mine, theirs, 'trace row %d: page, desktop' % row)
        self.assertEqual(len(page), len(desktop), 'rows in the page\'s and the desktop\'s trace')


def browser_starts():
    """Whether the engine's browser starts here at all (else its tests are skipped, not
    failed): its programs are installed and it opens a session."""
    try:
        browsers.stop(browsers.start(ENGINE))
        return True
    except (browsers.BrowserCannotStart, SessionNotCreatedException) as e:
        print('SKIPPED: %s cannot start here: %s' % (ENGINE, e))
        return False


if __name__ == '__main__':
    arguments = argparse.ArgumentParser(description='The web edition in a real browser.')
    arguments.add_argument('site')
    arguments.add_argument('native_build')
    arguments.add_argument('engine', nargs='?', default=ENGINE, choices=browsers.ENGINES)
    given, unittest_arguments = arguments.parse_known_args()  # e.g. -kreload
    SITE, NATIVE_BUILD, ENGINE = given.site, given.native_build, given.engine
    if not browser_starts():
        sys.exit(SKIPPED)
    unittest.main(argv=sys.argv[:1] + unittest_arguments, verbosity=2)
