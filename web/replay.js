// Runs the script of the text box, or the demo file chosen, once the program is ready, and
// shows and offers the trace. One run a page: the game keeps its state in the program, as one
// desktop run a process does.
'use strict';

var runButton = document.getElementById('run');
var statusLine = document.getElementById('status');
var demoInput = document.getElementById('demo');
var harnessLines = [];  // what the harness said on stderr (a demo's one line of outcome)

function runReplay() {
  runButton.disabled = true;
  Module.makePageData('/replay/data').then(function (failure) {
    if (failure) {
      statusLine.textContent = 'The data cannot be made: ' + failure;
      Module.replayStatus = 2;
      return;
    }
    statusLine.textContent = 'Running';
    var demo = demoInput.files[0];
    if (!demo) {
      Module.FS.writeFile('/replay/script.txt', document.getElementById('script').value);
      // The run holds the page's thread: the line above is shown first.
      setTimeout(function () { showResult(Module._kvim_replay()); }, 0);
      return;
    }
    demo.arrayBuffer().then(function (bytes) {
      // The harness's messages name the file as the player chose it.
      var name = demo.name.replace(/[\/\\]/g, '_') || 'demo.k3d';
      Module.FS.writeFile('/replay/' + name, new Uint8Array(bytes));
      setTimeout(function () {
        showResult(Module.ccall('kvim_replay_demo', 'number', ['string'], [name]));
      }, 0);
    }, function (failure) {
      statusLine.textContent = 'The demo cannot be read: ' + failure;
      Module.replayStatus = 2;
    });
  });
}

function showResult(status) {
  var trace = '';
  try { trace = Module.FS.readFile('/replay/trace.csv', { encoding: 'utf8' }); } catch (e) {}
  document.getElementById('trace').textContent = trace;
  var link = document.getElementById('download');
  link.href = URL.createObjectURL(new Blob([trace], { type: 'text/csv' }));
  link.hidden = trace === '';
  var said = harnessLines.length ? ': ' + harnessLines.join(' ') : '';
  statusLine.textContent = 'Ended with status ' + status + said +
                           ' (reload the page to run again)';
  Module.replayStatus = status;
}
runButton.addEventListener('click', runReplay);

var Module = {
  replayStatus: null,  // the harness's exit status once the run ended
  print: function (text) { console.log(text); },
  printErr: function (text) {
    harnessLines.push(text);
    console.warn(text);
  },
  onStatus: function (text) { statusLine.textContent = text; },
  onRuntimeInitialized: function () {
    statusLine.textContent = 'Ready';
    runButton.disabled = false;
  },
};
