"""The three browser engines behind one small interface for the page test: Chromium and WebKit
(WebKitGTK's MiniBrowser, in its own Xvfb) through Selenium, Firefox through its own WebDriver
BiDi (bidi.py). Each starts in a fresh profile and is gone after stop(). Given an X display,
all three show their windows there instead (bench/web_fps.py compares them on one display).
"""
import contextlib
import os
import shutil
import subprocess
import tempfile

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

import bidi
from bidi import BrowserCannotStart

ENGINES = ('chromium', 'firefox', 'webkit')
WIDTH, HEIGHT = 800, 600
CHROMIUM = '/usr/bin/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'
FIREFOX = '/usr/bin/firefox-esr'
WEBKIT_DRIVER = '/usr/bin/WebKitWebDriver'
MINIBROWSER = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser'
XVFB = '/usr/bin/Xvfb'

# WebKitWebDriver gives no console log: the page's errors are gathered in the page itself, from
# each page's load on (an error before it shows as a page that does not start).
GATHER_ERRORS = """
    if (window.kvim3TestErrors) return;
    window.kvim3TestErrors = [];
    var error = console.error;
    console.error = function () {
        kvim3TestErrors.push(Array.prototype.join.call(arguments, ' '));
        return error.apply(console, arguments);
    };
    window.addEventListener('error', function (e) { kvim3TestErrors.push(String(e.message)); });
    window.addEventListener('unhandledrejection', function (e) {
        kvim3TestErrors.push('unhandled rejection: ' + e.reason);
    });"""


@contextlib.contextmanager
def environment(**variables):
    """The variables set for the programs started inside (a driver and its browser) only."""
    before = dict(os.environ)
    os.environ.update(variables)
    try:
        yield
    finally:
        os.environ.clear()
        os.environ.update(before)


def need(path):
    if not os.access(path, os.X_OK):
        raise BrowserCannotStart(path + ' is not installed (scripts/web-deps.sh installs it)')


class SeleniumBrowser:
    """What the page test asks of a browser, over a Selenium driver."""

    def __init__(self, driver):
        self.driver = driver
        driver.set_script_timeout(30)

    def open(self, url):
        self.driver.get(url)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def js_async(self, script, *args):
        return self.driver.execute_async_script(script, *args)

    def element_png(self, element_id):
        return self.driver.find_element(By.ID, element_id).screenshot_as_png

    def press(self, key):
        ActionChains(self.driver).key_down(key).pause(0.1).key_up(key).perform()

    def point_at(self, element_id, dx, dy):
        """The mouse moved to (dx, dy) CSS pixels from the element's middle."""
        element = self.driver.find_element(By.ID, element_id)
        ActionChains(self.driver).move_to_element_with_offset(element, dx, dy).perform()

    def click(self):
        ActionChains(self.driver).click().perform()

    def click_element(self, element_id):
        self.driver.find_element(By.ID, element_id).click()

    def quit(self):
        self.driver.quit()


class Chromium(SeleniumBrowser):
    engine = 'chromium'
    plays_sound = True  # into a stand-in output where the machine has no sound device
    lock_undoes_moves = False

    def __init__(self, profile, display, width, height):
        need(CHROMIUM)
        need(CHROMEDRIVER)
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in ('--no-sandbox', '--disable-gpu', '--disable-quic',
                     '--no-first-run', '--disable-background-networking',
                     '--disable-component-update', '--disable-sync',
                     '--window-size=%d,%d' % (width, height), '--user-data-dir=' + profile):
            options.add_argument(flag)
        if not display:
            options.add_argument('--headless')
        options.set_capability('goog:loggingPrefs', {'browser': 'ALL'})
        with environment(**({'DISPLAY': display} if display else {})):
            super().__init__(webdriver.Chrome(service=Service(CHROMEDRIVER), options=options))
        self.errors_seen = []

    def console_errors(self):
        self.errors_seen += [e['message'] for e in self.driver.get_log('browser')
                             if e['level'] == 'SEVERE']
        return list(self.errors_seen)

    def cdp(self, command, params):
        """The DevTools protocol, for what only Chromium lets a test do (touch, freezing)."""
        return self.driver.execute_cdp_cmd(command, params)


class Xvfb:
    """A private X display: WebKitGTK has no headless mode."""

    def __init__(self):
        need(XVFB)
        read, write = os.pipe()
        self.process = subprocess.Popen(
            [XVFB, '-displayfd', str(write), '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as said:
            number = said.readline().strip()
        if not number:
            self.process.wait()
            raise BrowserCannotStart('Xvfb did not start (exit status %d)'
                                     % self.process.returncode)
        self.display = ':' + number

    def stop(self):
        self.process.terminate()
        self.process.wait()


class WebKit(SeleniumBrowser):
    engine = 'webkit'
    plays_sound = True  # GStreamer's output, a silent one without a sound device
    # Under a pointer lock each move of the driver's mouse reaches the page followed by the
    # opposite move (the pointer put back in the middle): the two cancel out.
    lock_undoes_moves = True

    def __init__(self, profile, display, width, height):
        for path in (WEBKIT_DRIVER, MINIBROWSER):
            need(path)
        self.x = None if display else Xvfb()
        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINIBROWSER
        options.add_argument('--automation')
        try:
            # The driver and MiniBrowser find the display, and keep their files, here.
            with environment(DISPLAY=display or self.x.display,
                             XDG_DATA_HOME=os.path.join(profile, 'data'),
                             XDG_CACHE_HOME=os.path.join(profile, 'cache')):
                super().__init__(webdriver.WebKitGTK(executable_path=WEBKIT_DRIVER,
                                                     options=options))
        except Exception:
            if self.x:
                self.x.stop()
            raise
        self.driver.set_window_size(width, height)
        self.errors_seen = []

    def open(self, url):
        self.console_errors()
        super().open(url)
        self.js(GATHER_ERRORS)

    def console_errors(self):
        try:
            self.errors_seen += self.js('var e = window.kvim3TestErrors || [];'
                                        ' window.kvim3TestErrors = []; return e;') or []
        except WebDriverException:
            pass  # no page yet
        return list(self.errors_seen)

    def quit(self):
        try:
            super().quit()
        finally:
            if self.x:
                self.x.stop()


def start(engine, display=None, width=WIDTH, height=HEIGHT):
    """The engine's browser, started in a fresh profile, its page width x height CSS pixels
    (its window, for Chromium and WebKit); BrowserCannotStart where it cannot start at all on
    this machine."""
    profile = tempfile.mkdtemp(prefix='kvim3-%s-' % engine)
    try:
        if engine == 'firefox':
            need(FIREFOX)
            browser = bidi.Firefox(FIREFOX, profile, display, width, height)
        else:
            browser = {'chromium': Chromium, 'webkit': WebKit}[engine](profile, display, width,
                                                                     height)
    except Exception:
        shutil.rmtree(profile, ignore_errors=True)
        raise
    browser.profile = profile
    return browser


def stop(browser):
    try:
        browser.quit()
    finally:
        shutil.rmtree(browser.profile, ignore_errors=True)
