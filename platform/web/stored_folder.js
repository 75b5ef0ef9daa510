// The folder kept in IndexedDB. Module.loadStoredFolder(path) mounts it and loads what
// IndexedDB holds of it (a promise of null, or the failure). After that, every file written
// into it is written back as soon as it is closed, so a score survives a reload or a closed
// tab. Write-backs never overlap: one asked for while another runs follows it, and sees the
// folder as it is then. A write-back that fails is tried again after a pause until one
// succeeds. Module.storedFolderFlushes counts the finished ones; the page hears of each
// through Module.onStored(names of the files it wrote back) and of each failure through
// Module.onStoreFailed(names of the files not stored yet, reason).
//
// The load itself writes each file into the page's memory: a write-back started then would
// find the files not loaded yet missing and delete them from IndexedDB, so none starts before
// the load has ended.
Module['storedFolderFlushes'] = 0;
(function () {
  var RETRY_MS = 2000;
  var loaded = false;
  var running = false;
  var again = false;
  var written = {};  // names of the files closed after writing since the last write-back began
  function writeBack() {
    if (running) {
      again = true;
      return;
    }
    running = true;
    var names = Object.keys(written);
    written = {};
    FS.syncfs(false, function (failure) {
      running = false;
      if (failure) {
        // Kept for the next try, which writes the whole folder again.
        names.forEach(function (name) { written[name] = true; });
        var reason = String(failure.message || failure);
        err('the page\'s stored folder (IndexedDB) cannot be written: ' + reason);
        if (Module['onStoreFailed']) Module['onStoreFailed'](Object.keys(written), reason);
        setTimeout(writeBack, RETRY_MS);
        return;
      }
      Module['storedFolderFlushes']++;
      if (Module['onStored']) Module['onStored'](names);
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
    var wrote = loaded && (stream.flags & 3) !== 0 && stream.node && stream.node.mount &&
                stream.node.mount.type === IDBFS;
    var result = close.apply(this, arguments);
    if (wrote) {
      written[stream.node.name] = true;
      writeBack();
    }
    return result;
  };
})();
