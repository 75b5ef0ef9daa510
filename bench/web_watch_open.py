#!/usr/bin/python3
"""How long the page takes from a demo chosen to its first frame shown, in headless Chromium,
once the page is loaded: the demo of a whole scripted game (the page's replay script, recorded
by the desktop harness) opened with "Watch a replay", then stopped and opened again.

Usage: bench/web_watch_open.py SITE_FOLDER NATIVE_BUILD [RUNS]
  NATIVE_BUILD   the desktop build holding tools/replay/kvim3-replay and data/
  RUNS           how many openings (5); the first also compiles the program for replays
Prints the load average before and after, each opening's time, and
  FIGURE web_watch_first_frame_ms <median of the openings after the first>
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'web'))
import browsers  # noqa: E402
from page_test import REPLAY_SCRIPT, serve, wait_for  # noqa: E402

# From the file's change event to the replay's canvas shown (at its first frame).
OPEN = """
    var done = arguments[arguments.length - 1];
    var canvas = document.getElementById('watch-canvas');
    var field = document.getElementById('watch-file');
    var files = new DataTransfer();
    files.items.add(new File([new Uint8Array(arguments[0])], 'game.k3d'));
    field.files = files.files;
    var chosen = performance.now();
    new MutationObserver(function (changes, observer) {
      if (canvas.hidden) return;
      observer.disconnect();
      done(performance.now() - chosen);
    }).observe(canvas, {attributes: true, attributeFilter: ['hidden']});
    field.dispatchEvent(new Event('change'));"""


def demo_of_a_game(native_build, work):
    data = os.path.join(work, 'data')
    shutil.copytree(os.path.join(native_build, 'data'), data)
    demo = os.path.join(work, 'game.k3d')
    subprocess.run([os.path.join(native_build, 'tools', 'replay', 'kvim3-replay'), '--dir', data,
                    '--script', REPLAY_SCRIPT, '--record', demo], check=True)
    with open(demo, 'rb') as f:
        return f.read()


def main():
    site, native_build = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    work = tempfile.mkdtemp(prefix='kvim3-bench-')
    server, url = serve(site)
    print('load before: %.2f' % os.getloadavg()[0])
    browser = browsers.start('chromium')
    try:
        demo = list(demo_of_a_game(native_build, work))
        browser.open(url)
        wait_for('the first frame', lambda: browser.js('return Module.gameRunning === true'), 300)
        times = []
        for run in range(runs):
            browser.driver.set_script_timeout(60)
            ms = browser.js_async(OPEN, demo)
            times.append(ms)
            print('opening %d: %.0f ms' % (run + 1, ms), flush=True)
            time.sleep(1)
            browser.click_element('watch-stop')
            wait_for('the player\'s game back', lambda: browser.js(
                "return document.getElementById('watch').hidden"), 30)
        print('load after: %.2f' % os.getloadavg()[0])
        print('FIGURE web_watch_first_frame_ms %.0f (first opening %.0f)'
              % (statistics.median(times[1:] or times), times[0]))
    finally:
        browsers.stop(browser)
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
