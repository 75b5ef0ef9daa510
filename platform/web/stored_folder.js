// The folder kept in IndexedDB. Module.loadStoredFolder(path) mounts it and loads what
// IndexedDB holds of it (a promise of null, or the failure). After that, every file written
// into it is written back as soon as it is closed, so a score survives a reload or a closed
// tab. Write-backs never overlap: one asked for while another runs follows it.
// Module.storedFolderFlushes counts the finished ones.
//
// The load itself writes each file into the page's memory: a write-back started then would
// find the files not loaded yet missing and delete them from IndexedDB, so none starts before
// the load has ended.
Module['storedFolderFlushes'] = 0;
(function () {
  var loaded = false;
  var running = false;
  var again = false;
  function writeBack() {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (failure) {
      running = false;
      if (failure) err('the page\'s stored folder (IndexedDB) cannot be written: ' + failure);
      else Module['storedFolderFlushes']++;
      if (again) {
        again = false;
        writeBack();
      }
    });
  }
  Module['loadStoredFolder'] = function (path) {
    FS.mkdirTree(path);
    FS.mount(IDBFS, {}, path);
    return new Promise(function (done) {
      FS.syncfs(true, function (failure) {
        loaded = true;
        done(failure ? String(failure.message || failure) : null);
      });
    });
  };
  var close = FS.close;
  FS.close = function (stream) {
    var written = loaded && (stream.flags & 3) !== 0 && stream.node && stream.node.mount &&
                  stream.node.mount.type === IDBFS;
    var result = close.apply(this, arguments);
    if (written) writeBack();
    return result;
  };
})();
