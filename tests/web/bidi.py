"""A small WebDriver BiDi client for Firefox: Debian ships no geckodriver, but Firefox speaks
BiDi itself over a websocket (--remote-debugging-port). Only the commands the page test needs:
open a page, run a script, take an element's picture, the keyboard and the mouse, and the
page's console errors.
"""
import base64
import json
import os
import queue
import re
import subprocess
import threading
import time

import websocket

COMMAND_TIMEOUT_S = 60    # a hang guard for one command
NAVIGATE_TIMEOUT_S = 300  # a page's load, the first visit's fetching included
START_TIMEOUT_S = 60


class BrowserCannotStart(Exception):
    pass


class BidiError(Exception):
    pass


def to_local_value(value):
    """A Python value as a BiDi argument."""
    if value is None:
        return {'type': 'null'}
    if isinstance(value, bool):
        return {'type': 'boolean', 'value': value}
    if isinstance(value, (int, float)):
        return {'type': 'number', 'value': value}
    if isinstance(value, str):
        return {'type': 'string', 'value': value}
    if isinstance(value, (list, tuple)):
        return {'type': 'array', 'value': [to_local_value(v) for v in value]}
    if isinstance(value, dict):
        return {'type': 'object', 'value': [[k, to_local_value(v)] for k, v in value.items()]}
    raise TypeError('no BiDi form for %r' % (value,))


def from_remote_value(remote):
    """A BiDi result as a Python value, as Selenium gives scripts' results."""
    kind = remote['type']
    if kind in ('undefined', 'null'):
        return None
    if kind == 'number':
        value = remote['value']
        return float(value) if isinstance(value, str) else value  # 'NaN', 'Infinity', '-0'
    if kind in ('string', 'boolean'):
        return remote['value']
    if kind in ('array', 'set'):
        return [from_remote_value(v) for v in remote['value']]
    if kind in ('object', 'map'):
        return {(k if isinstance(k, str) else from_remote_value(k)): from_remote_value(v)
                for k, v in remote['value']}
    return remote  # a node, a function...: its reference


class Firefox:
    """Firefox in its own profile (headless, or in a window on an X display), one tab, driven
    over BiDi."""
    engine = 'firefox'
    # Without a sound device (as on a test machine) Firefox keeps a page's AudioContext
    # suspended: the sound never starts.
    plays_sound = False
    lock_undoes_moves = False  # (headless, it refuses the lock: the window has no focus)

    def __init__(self, binary, profile, display, width, height):
        with open(os.path.join(profile, 'user.js'), 'w') as prefs:
            # No first-run pages or update checks: there is no network but the test's server.
            prefs.write('user_pref("browser.shell.checkDefaultBrowser", false);\n'
                        'user_pref("browser.startup.homepage_override.mstone", "ignore");\n'
                        'user_pref("datareporting.policy.dataSubmissionEnabled", false);\n'
                        'user_pref("app.update.disabledForTesting", true);\n')
        try:
            self.process = subprocess.Popen(
                [binary] + ([] if display else ['--headless']) +
                ['--no-remote', '--profile', profile, '--remote-debugging-port=0', 'about:blank'],
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                env=dict(os.environ, DISPLAY=display) if display else None)
        except OSError as e:
            raise BrowserCannotStart('%s: %s' % (binary, e))
        try:
            self._connect(self._listening_address(), width, height)
        except Exception:
            self._end_process()
            raise

    def _connect(self, address, width, height):
        self.errors_seen = []
        self.replies = {}
        self.replied = threading.Condition()
        self.next_id = 0
        # (Firefox refuses a connection that names an origin, as a web page's would.)
        self.socket = websocket.create_connection(address + '/session', timeout=None,
                                                  suppress_origin=True)
        threading.Thread(target=self._read, daemon=True).start()
        self.command('session.new', {'capabilities': {}})
        self.command('session.subscribe', {'events': ['log.entryAdded']})
        tree = self.command('browsingContext.getTree', {})
        self.context = tree['contexts'][0]['context']
        self.command('browsingContext.setViewport', {
            'context': self.context, 'viewport': {'width': width, 'height': height}})

    def _listening_address(self):
        """Firefox names its port on stderr once it listens; a Firefox that exits first, or
        never says it, cannot start here."""
        lines = queue.Queue()

        def drain():  # (for as long as Firefox runs, so that it never waits on a full pipe)
            with self.process.stderr:
                for line in self.process.stderr:
                    lines.put(line)
            lines.put(None)
        threading.Thread(target=drain, daemon=True).start()
        said = []
        end = time.monotonic() + START_TIMEOUT_S
        while time.monotonic() < end:
            try:
                line = lines.get(timeout=1)
            except queue.Empty:
                continue
            if line is None:
                break
            said.append(line)
            found = re.search(r'WebDriver BiDi listening on (ws://\S+)', line)
            if found:
                return found.group(1)
        self._end_process()
        raise BrowserCannotStart('Firefox did not start its WebDriver BiDi server (exit status '
                                 '%d): %s' % (self.process.returncode, ''.join(said[-5:]).strip()))

    def _read(self):
        while True:
            try:
                message = json.loads(self.socket.recv())
            except (websocket.WebSocketException, OSError, ValueError):
                with self.replied:
                    self.replies[None] = 'the connection to Firefox is closed'
                    self.replied.notify_all()
                return
            if 'id' in message:
                with self.replied:
                    self.replies[message['id']] = message
                    self.replied.notify_all()
            elif message.get('method') == 'log.entryAdded':
                entry = message['params']
                if entry.get('level') == 'error':
                    self.errors_seen.append(entry.get('text', ''))

    def command(self, method, params, timeout=COMMAND_TIMEOUT_S):
        with self.replied:
            self.next_id += 1
            key = self.next_id
        self.socket.send(json.dumps({'id': key, 'method': method, 'params': params}))
        end = time.monotonic() + timeout
        with self.replied:
            while key not in self.replies:
                if None in self.replies:
                    raise BidiError(self.replies[None])
                left = end - time.monotonic()
                if left <= 0:
                    raise BidiError('%s: no answer in %d s' % (method, timeout))
                self.replied.wait(left)
            reply = self.replies.pop(key)
        if reply.get('type') == 'error':
            raise BidiError('%s: %s: %s' % (method, reply.get('error'), reply.get('message')))
        return reply['result']

    # --- what the page test asks of a browser ---------------------------------------------

    def open(self, url):
        self.command('browsingContext.navigate',
                     {'context': self.context, 'url': url, 'wait': 'complete'},
                     NAVIGATE_TIMEOUT_S)

    def _call(self, declaration, args, timeout=COMMAND_TIMEOUT_S):
        result = self.command('script.callFunction', {
            'functionDeclaration': declaration, 'awaitPromise': True,
            'arguments': [to_local_value(a) for a in args],
            'target': {'context': self.context},
            'serializationOptions': {'maxObjectDepth': 16}}, timeout)
        if result['type'] == 'exception':
            details = result['exceptionDetails']
            raise BidiError('script: ' + details.get('text', str(details)))
        return result['result']

    def js(self, script, *args):
        """A function body with `arguments`, as Selenium's execute_script takes it."""
        return from_remote_value(self._call('function () {' + script + '\n}', args))

    def js_async(self, script, *args):
        """As Selenium's execute_async_script: the script's last argument is its callback."""
        return from_remote_value(self._call(
            'function () { var args = Array.prototype.slice.call(arguments);'
            ' return new Promise(function (done) { args.push(done);'
            ' (function () {' + script + '\n}).apply(null, args); }); }', args))

    def _element(self, element_id):
        node = self._call('function (id) { return document.getElementById(id); }', [element_id])
        if node['type'] != 'node':
            raise BidiError('no element #' + element_id)
        return {'sharedId': node['sharedId']}

    def element_png(self, element_id):
        shot = self.command('browsingContext.captureScreenshot', {
            'context': self.context,
            'clip': {'type': 'element', 'element': self._element(element_id)}})
        return base64.b64decode(shot['data'])

    def _actions(self, source):
        self.command('input.performActions', {'context': self.context, 'actions': [source]})

    def press(self, key):
        self._actions({'type': 'key', 'id': 'keyboard', 'actions': [
            {'type': 'keyDown', 'value': key}, {'type': 'pause', 'duration': 100},
            {'type': 'keyUp', 'value': key}]})

    def point_at(self, element_id, dx, dy):
        """The mouse moved to (dx, dy) CSS pixels from the element's middle."""
        self._actions({'type': 'pointer', 'id': 'mouse', 'parameters': {'pointerType': 'mouse'},
                       'actions': [{'type': 'pointerMove', 'x': dx, 'y': dy, 'origin': {
                           'type': 'element', 'element': self._element(element_id)}}]})

    def click(self):
        """The left button pressed and let go where the mouse is."""
        self._actions({'type': 'pointer', 'id': 'mouse', 'parameters': {'pointerType': 'mouse'},
                       'actions': [{'type': 'pointerDown', 'button': 0},
                                   {'type': 'pointerUp', 'button': 0}]})

    def click_element(self, element_id):
        self.point_at(element_id, 0, 0)
        self.click()

    def console_errors(self):
        return list(self.errors_seen)

    def _end_process(self, wait_s=0):
        try:
            self.process.wait(wait_s)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def quit(self):
        try:
            self.command('browser.close', {}, 10)
        except BidiError:
            pass
        self._end_process(10)
        self.socket.close()
