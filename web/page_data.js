// Making the game's pictures and sounds in the page (included in the page's program):
// Module.makePageData(folder) starts workers running the asset generator (kvim3-data.js), one
// a core up to four. The first to be ready lists the files: those the page ships are fetched
// from the site, the others are handed to the workers, the next to each as it is free. Every
// file is written into the folder as it arrives. A promise of null once all are written, or
// of the failure, naming the file. The page's own thread stays free meanwhile: its loading
// line says which file is made.
Module['makePageData'] = function (folder) {
  var workerScript = 'kvim3-data.js';
  var workerCount = Math.max(1, Math.min(navigator.hardwareConcurrency || 1, 4));
  return new Promise(function (done) {
    var workers = [];
    var files = null;
    var toMake = [];  // indexes of the files the workers make, in the generator's order
    var written = 0;
    var ended = false;
    function end(failure) {
      if (ended) return;
      ended = true;
      workers.forEach(function (worker) { worker.terminate(); });
      done(failure);
    }
    function write(index, bytes) {
      if (ended) return;
      var path = folder + '/' + files[index].path;
      try {
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, bytes);
      } catch (e) {
        return end('cannot write ' + path + ' in the page\'s folder: ' + e);
      }
      if (++written === files.length) end(null);
    }
    function fetchShipped(shippedFolder) {
      files.forEach(function (file, index) {
        if (!file.shipped) return;
        var url = shippedFolder + '/' + file.path;
        fetch(url).then(function (response) {
          if (!response.ok) throw response.status + ' ' + response.statusText;
          return response.arrayBuffer();
        }).then(function (bytes) {
          write(index, new Uint8Array(bytes));
        }, function (failure) {
          end('cannot fetch ' + url + ': ' + failure);
        });
      });
    }
    function giveWork(worker) {
      if (toMake.length === 0) return;
      var index = toMake.shift();
      worker.making = files[index].path;
      if (Module['onStatus']) Module['onStatus']('Making the sounds: ' + worker.making);
      worker.postMessage(index);
    }
    function receive(worker, message) {
      if (ended) return;
      if (message.files) {
        if (!files) {
          files = message.files;
          files.forEach(function (file, index) { if (!file.shipped) toMake.push(index); });
          fetchShipped(message.shippedFolder);
        }
      } else {
        write(message.index, message.bytes);
      }
      giveWork(worker);
    }
    for (var i = 0; i < workerCount; i++) {
      var worker = new Worker(workerScript);
      worker.making = null;
      worker.onmessage = function (message) { receive(this, message.data); };
      worker.onerror = function (event) {
        end('the generator (' + workerScript + ') failed' +
            (this.making ? ' making ' + this.making : '') + ': ' + (event.message || 'not loaded'));
      };
      workers.push(worker);
    }
  });
};
