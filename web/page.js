// The page around the game: fits the picture to the window, shows the start, the end and
// any failure, and full screen on F11 or its button. (SDL starts the sound on the first click
// or key: browsers keep audio off until the player does something.)
'use strict';

var stage = document.getElementById('stage');
var canvas = document.getElementById('canvas');
var loading = document.getElementById('loading');
var statusLine = document.getElementById('status');
var ended = document.getElementById('ended');
var notice = document.getElementById('notice');
var endedText = document.getElementById('ended-text');

// The game's picture as large as the stage allows, by the program's rule for a page; it knows
// its display's size from its first frame on.
function fitPicture() {
  if (!Module.gameRunning) return;
  var box = stage.getBoundingClientRect();
  var size = Module._kvim_fit_picture(Math.floor(box.width), Math.floor(box.height));
  // A replay shown in the picture's place (watch.js) has the same size.
  [canvas, document.getElementById('watch-canvas')].forEach(function (picture) {
    picture.style.width = Math.max(1, size >>> 16) + 'px';
    picture.style.height = Math.max(1, size & 0xffff) + 'px';
  });
}
// The stage changes size with the window and with the notice line below it.
new ResizeObserver(fitPicture).observe(stage);

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else stage.requestFullscreen().catch(function () {});
}
document.getElementById('fullscreen').addEventListener('click', function (e) {
  toggleFullScreen();
  e.currentTarget.blur();
});
// Ahead of the game's own key handling: F11 and Alt+Enter are the page's.
window.addEventListener('keydown', function (e) {
  if (e.key === 'F11' || (e.key === 'Enter' && e.altKey)) {
    e.preventDefault();
    e.stopImmediatePropagation();
    if (!e.repeat) toggleFullScreen();
  }
}, true);
// The program resumes the sound at every key and click (browsers start it only then), and may
// close it in the same moment (F10 ends the game at once): a resume the close overtook is no
// failure, and is not reported as one.
if (window.AudioContext) {
  var resumeSound = AudioContext.prototype.resume;
  AudioContext.prototype.resume = function () {
    var context = this;
    return resumeSound.call(context).catch(function (failure) {
      if (context.state !== 'closed') throw failure;
    });
  };
}
// The right button belongs to the game.
canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
// SDL asks for the pointer lock and drops the browser's answer. A browser may refuse it (a
// window without the focus, a lock asked again right after Esc); the game then plays with the
// pointer free, so a refusal is said, not left as an error.
var askPointerLock = canvas.requestPointerLock;  // (kvim3.js has a requestPointerLock)
canvas.requestPointerLock = function () {
  var asked = askPointerLock.apply(this, arguments);
  if (asked && asked.catch) {
    asked.catch(function (refusal) {
      console.warn('kvim3: the pointer is not locked to the game: ' + refusal);
    });
  }
  return asked;
};

document.getElementById('end').addEventListener('click', function (e) {
  e.currentTarget.blur();
  if (!Module.gameRunning) return;
  // This click may have just started the sound: the game's end closes it, so it ends once
  // the sound has started, or has had a second to start (a browser with no sound device, as
  // Firefox on a machine without one, never starts it).
  var audio = Module.SDL2 && Module.SDL2.audioContext;
  var started = audio && audio.state === 'suspended'
      ? Promise.race([audio.resume(), new Promise(function (done) { setTimeout(done, 1000); })])
      : Promise.resolve();
  started.catch(function () {}).then(function () { Module._kvim_end_game(); });
});
document.getElementById('again').addEventListener('click', function () {
  location.reload();
});

// "Save replay": the session is recorded as it is played (a demo, as `kvim3 --record` writes
// it), and from the first game's result on the page offers it as a file, to watch again in
// replay.html or with the desktop's kvim3-replay. At each result the page lets the pointer go,
// so that the offer can be taken (the result screen itself wants only keys).
var saveReplay = document.getElementById('save-replay');
var watchThis = document.getElementById('watch-this');
var showingResult = false;
function watchForResult() {
  var result = Module._kvim_game_over() !== 0;
  if (result && !showingResult) {
    saveReplay.hidden = false;
    watchThis.hidden = false;
    if (document.pointerLockElement) document.exitPointerLock();
  }
  showingResult = result;
}
function twoDigits(n) { return (n < 10 ? '0' : '') + n; }
saveReplay.addEventListener('click', function (e) {
  e.currentTarget.blur();
  var path = Module._kvim_save_replay();
  if (!path) {
    showNotice('No replay was recorded in this session.', true);
    return;
  }
  var bytes = Module.FS.readFile(Module.UTF8ToString(path));
  var now = new Date();
  var link = document.createElement('a');
  link.download = 'kvim3-' + now.getFullYear() + '-' + twoDigits(now.getMonth() + 1) + '-' +
                  twoDigits(now.getDate()) + '-' + twoDigits(now.getHours()) +
                  twoDigits(now.getMinutes()) + '.k3d';
  link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
});

// What the page says of the score file kept in the browser: that it is stored, or why it is
// not yet (the page tries again until it is).
var SCORE_FILE = 'Frags.frg';
var noticeTimer = 0;
function showNotice(text, failed) {
  clearTimeout(noticeTimer);
  notice.textContent = text;
  notice.className = failed ? 'failed' : '';
  notice.hidden = false;
  if (!failed) noticeTimer = setTimeout(function () { notice.hidden = true; }, 4000);
}

// Touch: on a screen without keyboard and mouse, the page's buttons press the keys a phone
// lacks, and a tap on the picture stands for what the program says it does there (a key, on
// the menu or a band's icon) or is the pointer's (SDL moves the pointer there and clicks).
var KEY_CODES = {Escape: 27, Enter: 13, Space: 32, F1: 112, F2: 113,
                 Digit1: 49, Digit2: 50, Digit3: 51};
function tapKey(code) {
  ['keydown', 'keyup'].forEach(function (type) {
    var e = new KeyboardEvent(type, {code: code, bubbles: true, cancelable: true});
    Object.defineProperty(e, 'keyCode', {get: function () { return KEY_CODES[code]; }});
    Object.defineProperty(e, 'which', {get: function () { return KEY_CODES[code]; }});
    window.dispatchEvent(e);
  });
}
if (navigator.maxTouchPoints > 0 || 'ontouchstart' in window) document.body.classList.add('touch');
document.getElementById('touch-keys').addEventListener('click', function (e) {
  var key = e.target.getAttribute('data-key');
  if (key && Module.gameRunning) tapKey(key);
});
stage.addEventListener('touchstart', function (e) {
  document.body.classList.add('touch');
  if (!Module.gameRunning || e.changedTouches.length !== 1) return;
  var touch = e.changedTouches[0];
  var box = canvas.getBoundingClientRect();
  var x = Math.floor((touch.clientX - box.left) * canvas.width / box.width);
  var y = Math.floor((touch.clientY - box.top) * canvas.height / box.height);
  if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
  var key = Module._kvim_tap_key(x, y);
  if (!key) return;
  e.preventDefault();
  e.stopPropagation();
  tapKey(Module.UTF8ToString(key));
}, {capture: true, passive: false});

// Kept by a service worker after the first visit, the page opens and plays without a network.
if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch(function (failure) {
    console.warn('kvim3: the page cannot be kept for offline play: ' + failure);
  });
}

var frameTimes = [];
// The program is built as a function that makes an instance of it (createKvim3): this page's
// game is the first; watch.js makes another to show a replay.
var Module = {
  canvas: canvas,
  gameRunning: false,
  firstFrameMs: 0,     // from opening the page to the first frame shown
  framesPerSecond: 0,  // frames shown in the last second
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  onStatus: function (text) { statusLine.textContent = text; },
  onFailure: function (text) {
    Module.gameFailed = true;
    loading.hidden = true;
    endedText.textContent = 'The game cannot start: ' + text;
    ended.hidden = false;
  },
  onFrame: function (count, ms) {
    if (count === 1) {
      Module.gameRunning = true;
      Module.firstFrameMs = ms;
      fitPicture();
      loading.hidden = true;
    }
    watchForResult();
    frameTimes.push(ms);
    while (frameTimes[0] <= ms - 1000) frameTimes.shift();
    Module.framesPerSecond = frameTimes.length;
  },
  onAbort: function (what) { Module.onFailure(String(what)); },
  onStored: function (names) {
    if (names.indexOf(SCORE_FILE) >= 0) showNotice('Your score is kept in this browser.', false);
    else if (notice.className === 'failed') notice.hidden = true;
  },
  onStoreFailed: function (names, reason) {
    var what = names.indexOf(SCORE_FILE) >= 0 ? 'Your score' : 'The game\'s data';
    showNotice(what + ' could not be kept in this browser yet (' + reason + '); trying again.',
               true);
  },
  onEnded: function (status) {
    Module.gameRunning = false;
    Module.gameEnded = true;
    saveReplay.hidden = false;
    watchThis.hidden = false;
    if (document.pointerLockElement) document.exitPointerLock();
    if (document.fullscreenElement) document.exitFullscreen();
    endedText.textContent = status === 0 ? 'The game has ended.'
                                         : 'The game has ended with an error (' + status + ').';
    ended.hidden = false;
  },
};
var program = document.createElement('script');
program.src = 'kvim3.js';
program.onload = function () { createKvim3(Module); };
document.body.appendChild(program);
