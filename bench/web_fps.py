#!/usr/bin/python3
"""Frames a second of the web edition in each browser engine, on one X display and back to
back, so that the engines share the machine's load: Chromium, Firefox and WebKitGTK's
MiniBrowser in turn open the page in a window on a private Xvfb, show the picture at one size,
start a game and count the frames the page shows (Module.onFrame) while it plays.

Usage: bench/web_fps.py SITE_FOLDER [ROUNDS] [WIDTHxHEIGHT]
  ROUNDS         how many times each engine is measured, the engines taking turns (2)
  WIDTHxHEIGHT   the picture's size on the page (906x680: as MiniBrowser's own 1024x768
                 window shows it; painting it larger costs WebKit more)
Prints the load average before and after, and for each measurement
  FIGURE web_fps_<engine> <frames a second> median=<ms> p90=<ms>
(the frames' intervals' median and 90th percentile).
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import browsers  # noqa: E402
from page_test import serve, wait_for  # noqa: E402

SECONDS = 10
SPACE = '\ue00d'
WINDOW = (1280, 1024)  # room for the picture beside each browser's own bars

RECORD = """
    window.benchFrames = [];
    var shown = Module.onFrame;
    Module.onFrame = function (count, ms) { benchFrames.push(ms); shown(count, ms); };"""
SUMMARY = """
    var t = benchFrames, d = [];
    for (var i = 1; i < t.length; i++) d.push(t[i] - t[i - 1]);
    d.sort(function (a, b) { return a - b; });
    return [(t.length - 1) * 1000 / (t[t.length - 1] - t[0]), d[d.length >> 1],
            d[Math.floor(d.length * 0.9)]];"""
SIZE = """
    var canvas = document.getElementById('canvas');
    canvas.style.width = arguments[0] + 'px';
    canvas.style.height = arguments[1] + 'px';"""


def measure(engine, display, url, width, height):
    browser = browsers.start(engine, display, *WINDOW)
    try:
        browser.open(url)
        wait_for('the first frame', lambda: browser.js('return Module.gameRunning === true'), 300)
        browser.js(SIZE, width, height)
        browser.point_at('canvas', 0, 0)
        browser.click()
        browser.press(SPACE)
        time.sleep(2)
        browser.js(RECORD)
        time.sleep(SECONDS)
        fps, median, p90 = browser.js(SUMMARY)
        print('FIGURE web_fps_%s %.1f median=%.1f p90=%.1f' % (engine, fps, median, p90),
              flush=True)
    finally:
        browsers.stop(browser)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 2
    width, height = map(int, (sys.argv[3] if len(sys.argv) > 3 else '906x680').split('x'))
    server, url = serve(sys.argv[1])
    x = browsers.Xvfb()
    try:
        print('load average before: %.2f %.2f %.2f' % os.getloadavg(), flush=True)
        for _ in range(rounds):
            for engine in browsers.ENGINES:
                measure(engine, x.display, url, width, height)
        print('load average after: %.2f %.2f %.2f' % os.getloadavg())
    finally:
        x.stop()
        server.shutdown()


if __name__ == '__main__':
    main()
