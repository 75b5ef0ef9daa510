// Watching a replay in the page: a demo from a file (the "Watch a replay" button, or dropped
// on the page), from a link (?watch=URL on this site, &t=S to start at recorded second S,
// &pause=1 to open paused there) or the session so far ("Watch this game"). A second instance
// of the program plays it in its own canvas, in the picture's place, while the page holds the
// player's own; Stop lets that one go on where it was. Keys and buttons: Space pauses and
// resumes, Right and Left go faster and slower (x1 to x8), Esc or F10 stops.
'use strict';

(function () {
  var LARGEST_DEMO_BYTES = 32 * 1024 * 1024;  // platform/demo/demo_limits.h
  var LONGEST_DEMO_SECONDS = 2 * 3600;
  var LONGEST_LINK = 2048;
  var DATA_FOLDER = '/kvim3';  // where the player's program keeps its data (main.cpp)

  var playerCanvas = document.getElementById('canvas');
  var watchCanvas = document.getElementById('watch-canvas');
  var panel = document.getElementById('watch');
  var pauseButton = document.getElementById('watch-pause');
  var speedButtons = Array.prototype.slice.call(document.querySelectorAll('[data-speed]'));
  var progress = document.getElementById('watch-progress');
  var timeText = document.getElementById('watch-time');
  var results = document.getElementById('watch-results');
  var line = document.getElementById('watch-line');
  var fileField = document.getElementById('watch-file');
  var watchThis = document.getElementById('watch-this');
  var endedOverlay = document.getElementById('ended');

  var watcher = null;    // the program showing the replay, once created
  var running = false;   // it plays (not yet ended)
  var shown = null;      // the demo shown: {name, bytes}
  var lengthMs = 0;
  var endedWasHidden = true;
  var compiled = null;   // the program, compiled once for every replay

  function say(text, failed) {
    line.textContent = text;
    line.className = failed ? 'failed' : '';
  }
  // Outside text is never shown raw: only this much of it, as text.
  function cut(text, most) {
    text = String(text);
    return text.length > most ? text.slice(0, most) + '...' : text;
  }
  function safeName(name) {
    return cut(String(name).replace(/[^A-Za-z0-9._-]/g, '_'), 64) || 'replay.k3d';
  }
  function clockText(ms) {
    var s = Math.floor(Math.max(0, ms) / 1000);
    return Math.floor(s / 60) + ':' + (s % 60 < 10 ? '0' : '') + (s % 60);
  }

  // The page's keys, as the keyboard gives them, to the program that shows the replay (the
  // held player's program drops what it gets meanwhile).
  var KEY_CODES = {Space: 32, ArrowRight: 39, ArrowLeft: 37, Escape: 27};
  function press(code) {
    ['keydown', 'keyup'].forEach(function (type) {
      var e = new KeyboardEvent(type, {code: code, key: code === 'Space' ? ' ' : code,
                                       bubbles: true, cancelable: true});
      Object.defineProperty(e, 'keyCode', {get: function () { return KEY_CODES[code]; }});
      Object.defineProperty(e, 'which', {get: function () { return KEY_CODES[code]; }});
      window.dispatchEvent(e);
    });
  }

  function compiledProgram() {
    if (!compiled) {
      compiled = fetch('kvim3.wasm').then(function (response) {
        if (!response.ok) throw response.status + ' ' + response.statusText;
        return response.arrayBuffer();
      }).then(function (bytes) { return WebAssembly.compile(bytes); });
    }
    return compiled;
  }

  // The player's data, as its program has them, for the replay's program: the same files.
  function copyFolder(from, to, path) {
    to.mkdirTree(path);
    from.readdir(path).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var inner = path + '/' + name;
      if (from.isDir(from.stat(inner).mode)) copyFolder(from, to, inner);
      else to.writeFile(inner, from.readFile(inner));
    });
  }

  function showPanel() {
    if (panel.hidden) endedWasHidden = endedOverlay.hidden;
    panel.hidden = false;
    endedOverlay.hidden = true;
  }

  // The replay's picture in the place of the player's, from its first frame on.
  function showReplay() {
    watchCanvas.style.width = playerCanvas.style.width;
    watchCanvas.style.height = playerCanvas.style.height;
    playerCanvas.hidden = true;
    watchCanvas.hidden = false;
  }

  function start(demo, atMs, paused) {
    shown = demo;
    running = false;
    lengthMs = 0;
    if (document.pointerLockElement) document.exitPointerLock();
    if (Module.gameRunning) Module._kvim_hold(1);
    showPanel();
    results.textContent = '';
    progress.value = 0;
    timeText.textContent = '';
    say('Opening ' + demo.name, false);
    var args = ['--watch', demo.name];
    if (atMs > 0) args.push('--at', String(atMs));
    if (paused) args.push('--paused');
    var program = {
      canvas: watchCanvas,
      arguments: args,
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); },
      instantiateWasm: function (imports, receive) {
        compiledProgram().then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) {
            receive(instance, module);
          });
        }).catch(function (failure) { ended('refused', 'The replay cannot start: ' + failure, 0); });
        return {};
      },
      preRun: [function () {
        copyFolder(Module.FS, program.FS, DATA_FOLDER);
        program.FS.mkdir('/watch');
        program.FS.writeFile('/watch/' + demo.name, demo.bytes);
      }],
      onWatchOpened: function (ms) {
        if (program !== watcher) {
          // Stopped or replaced while it opened: it stops at its first frame, unseen.
          program.onWatchEnded = function () {
            setTimeout(function () { program._kvim_watch_close(); }, 0);
          };
          program._kvim_end_game();
          return;
        }
        lengthMs = ms;
        progress.max = Math.max(1, ms);
        running = true;
        say('', false);
        requestAnimationFrame(follow);
      },
      onWatchResult: function (ms, score) { mark(ms, score); },
      onFrame: function (count) { if (count === 1 && program === watcher) showReplay(); },
      onWatchEnded: function (outcome, text, ms) {
        if (program === watcher) ended(outcome, text, ms);
      },
    };
    watcher = program;
    createKvim3(program);
  }

  // A game's result in the run: its final score, at its time on the progress bar.
  function mark(ms, score) {
    var item = document.createElement('li');
    item.textContent = score;
    item.title = 'Score ' + score + ' at ' + clockText(ms);
    item.setAttribute('data-ms', String(Math.round(ms)));
    item.style.left = (100 * Math.min(1, ms / Math.max(1, lengthMs))) + '%';
    results.appendChild(item);
  }

  function follow() {
    if (!running) return;
    var ms = watcher._kvim_watch_ms();
    progress.value = Math.min(ms, progress.max);
    progress.setAttribute('aria-valuetext', clockText(ms) + ' of ' + clockText(lengthMs));
    timeText.textContent = clockText(ms) + ' / ' + clockText(lengthMs);
    var paused = watcher._kvim_watch_paused() !== 0;
    pauseButton.textContent = paused ? 'Resume' : 'Pause';
    pauseButton.setAttribute('aria-pressed', paused ? 'true' : 'false');
    var speed = watcher._kvim_watch_speed();
    speedButtons.forEach(function (b) {
      b.setAttribute('aria-pressed', Number(b.getAttribute('data-speed')) === speed ? 'true'
                                                                                     : 'false');
    });
    requestAnimationFrame(follow);
  }

  function ended(outcome, text, ms) {
    running = false;
    if (outcome === 'stopped') {
      setTimeout(back, 0);  // once the program has returned
      return;
    }
    if (lengthMs > 0) {
      ms = watcher._kvim_watch_ms();  // the picture left on show
      progress.value = Math.min(ms, progress.max);
      timeText.textContent = clockText(ms) + ' / ' + clockText(lengthMs);
    }
    var scores = Array.prototype.map.call(results.children, function (item) {
      return item.textContent;
    });
    var score = scores.length ? ' Final score: ' + scores[scores.length - 1] + '.' : '';
    // The program's line may quote the demo: as text, and only so much of it.
    text = cut(text, 500);
    if (outcome === 'complete') say('The replay has ended.' + score, false);
    else if (outcome === 'cut short') say(text + '.' + score, false);
    else say(text, true);
  }

  // Back to the player's own game, as it was when the replay opened.
  function back() {
    if (watcher && watcher._kvim_watch_close) watcher._kvim_watch_close();
    watcher = null;
    running = false;
    panel.hidden = true;
    watchCanvas.hidden = true;
    playerCanvas.hidden = false;
    endedOverlay.hidden = endedWasHidden;
    if (Module.gameRunning) Module._kvim_hold(0);
  }

  function stop() {
    if (running) watcher._kvim_end_game();  // the program says when it has stopped
    else back();
  }

  // Lets go of the replay shown, if any, then does `next`: a program that still plays is
  // asked to stop first, and closed once it has.
  function replace(next) {
    if (!watcher) return next();
    var old = watcher;
    if (!running) {
      if (old._kvim_watch_close) old._kvim_watch_close();
      return next();
    }
    old.onWatchEnded = function () {
      setTimeout(function () {
        old._kvim_watch_close();
        next();
      }, 0);
    };
    old._kvim_end_game();
  }

  function restart() {
    var demo = shown;
    replace(function () { start(demo, 0, false); });
  }

  // A demo opens once the player's program has its data (the replay's program plays on them).
  function whenPlayerReady() {
    return new Promise(function (ready, failed) {
      (function look() {
        if (Module.gameRunning || Module.gameEnded) ready();
        else if (Module.gameFailed) failed();
        else setTimeout(look, 50);
      })();
    });
  }

  function open(demo, atMs, paused) {
    if (demo.bytes.length > LARGEST_DEMO_BYTES) {
      showNotice(demo.name + ' is larger than a demo may be (32 MiB)', true);
      return;
    }
    whenPlayerReady().then(function () {
      replace(function () { start(demo, atMs, paused); });
    }, function () {});
  }

  function openFile(file) {
    if (!file) return;
    if (file.size > LARGEST_DEMO_BYTES) {
      showNotice(safeName(file.name) + ' is larger than a demo may be (32 MiB)', true);
      return;
    }
    file.arrayBuffer().then(function (bytes) {
      open({name: safeName(file.name), bytes: new Uint8Array(bytes)}, 0, false);
    }, function (failure) {
      showNotice('The replay cannot be read: ' + cut(failure, 200), true);
    });
  }

  // A demo from a link: only from this page's own site, and never more than a demo may hold.
  function openLink(params) {
    var given = params.get('watch');
    if (given.length > LONGEST_LINK) {
      showNotice('This replay link is too long to be one of this site\'s.', true);
      return;
    }
    var url;
    try {
      url = new URL(given, location.href);
    } catch (e) {
      showNotice('This replay link is not an address.', true);
      return;
    }
    if (url.origin !== location.origin) {
      showNotice('This replay link points to another site (' + cut(url.origin, 80) +
                 '); only replays from this page\'s own site are played.', true);
      return;
    }
    var atMs = 0;
    if (params.has('t')) {
      var t = params.get('t');
      if (!/^\d{1,5}(\.\d{1,3})?$/.test(t) || Number(t) > LONGEST_DEMO_SECONDS) {
        showNotice('The replay link\'s time (t) is not a number of seconds from 0 to ' +
                   LONGEST_DEMO_SECONDS + '.', true);
        return;
      }
      atMs = Math.round(Number(t) * 1000);
    }
    var paused = params.get('pause') === '1';
    var name = safeName(decodeURIComponent(url.pathname.split('/').pop() || ''));
    fetch(url.href, {mode: 'same-origin', credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) throw response.status + ' ' + response.statusText;
      return readBounded(response);
    }).then(function (bytes) {
      if (bytes === null) showNotice(name + ' is larger than a demo may be (32 MiB)', true);
      else open({name: name, bytes: bytes}, atMs, paused);
    }, function (failure) {
      showNotice('The replay ' + name + ' cannot be fetched: ' + cut(failure, 200), true);
    });
  }

  // The body, or null once it passes what a demo may hold (the rest is not read).
  function readBounded(response) {
    var reader = response.body.getReader();
    var parts = [];
    var size = 0;
    return (function next() {
      return reader.read().then(function (chunk) {
        if (chunk.done) {
          var bytes = new Uint8Array(size);
          var at = 0;
          parts.forEach(function (part) { bytes.set(part, at); at += part.length; });
          return bytes;
        }
        size += chunk.value.length;
        if (size > LARGEST_DEMO_BYTES) {
          reader.cancel();
          return null;
        }
        parts.push(chunk.value);
        return next();
      });
    })();
  }

  document.getElementById('watch-open').addEventListener('click', function (e) {
    e.currentTarget.blur();
    fileField.click();
  });
  fileField.addEventListener('change', function () {
    openFile(fileField.files[0]);
    fileField.value = '';
  });
  document.addEventListener('dragover', function (e) { e.preventDefault(); });
  document.addEventListener('drop', function (e) {
    e.preventDefault();
    if (e.dataTransfer && e.dataTransfer.files.length) openFile(e.dataTransfer.files[0]);
  });
  watchThis.addEventListener('click', function (e) {
    e.currentTarget.blur();
    var path = Module._kvim_save_replay();
    if (!path) {
      showNotice('No replay was recorded in this session.', true);
      return;
    }
    open({name: 'this-game.k3d', bytes: Module.FS.readFile(Module.UTF8ToString(path))}, 0,
         false);
  });
  pauseButton.addEventListener('click', function (e) {
    e.currentTarget.blur();
    if (running) press('Space');
  });
  speedButtons.forEach(function (button) {
    button.addEventListener('click', function (e) {
      e.currentTarget.blur();
      if (!running) return;
      var want = Number(button.getAttribute('data-speed'));
      for (var speed = watcher._kvim_watch_speed(); speed !== want; ) {
        press(speed < want ? 'ArrowRight' : 'ArrowLeft');
        speed = speed < want ? speed * 2 : speed / 2;
      }
    });
  });
  document.getElementById('watch-restart').addEventListener('click', function (e) {
    e.currentTarget.blur();
    if (shown) restart();
  });
  document.getElementById('watch-stop').addEventListener('click', function (e) {
    e.currentTarget.blur();
    stop();
  });

  var params = new URLSearchParams(location.search);
  if (params.has('watch')) openLink(params);
})();
