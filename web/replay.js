// Runs the script of the text box once the program is ready, and shows and offers the trace.
// One run a page: the game keeps its state in the program, as one desktop run a process does.
'use strict';

var runButton = document.getElementById('run');
var statusLine = document.getElementById('status');

function runReplay() {
  runButton.disabled = true;
  Module.makePageData('/replay/data').then(function (failure) {
    if (failure) {
      statusLine.textContent = 'The data cannot be made: ' + failure;
      Module.replayStatus = 2;
      return;
    }
    statusLine.textContent = 'Running';
    // The run holds the page's thread: the line above is shown first.
    setTimeout(runScript, 0);
  });
}

// (Not "run": the program's loader has a global of that name.)
function runScript() {
  Module.FS.writeFile('/replay/script.txt', document.getElementById('script').value);
  var status = Module._kvim_replay();
  var trace = '';
  try { trace = Module.FS.readFile('/replay/trace.csv', { encoding: 'utf8' }); } catch (e) {}
  document.getElementById('trace').textContent = trace;
  var link = document.getElementById('download');
  link.href = URL.createObjectURL(new Blob([trace], { type: 'text/csv' }));
  link.hidden = trace === '';
  statusLine.textContent = 'Ended with status ' + status + ' (reload the page to run again)';
  Module.replayStatus = status;
}
runButton.addEventListener('click', runReplay);

var Module = {
  replayStatus: null,  // the harness's exit status once the run ended
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  onStatus: function (text) { statusLine.textContent = text; },
  onRuntimeInitialized: function () {
    statusLine.textContent = 'Ready';
    runButton.disabled = false;
  },
};
