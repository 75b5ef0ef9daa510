// Every file written into a folder kept in IndexedDB is written back as soon as it is closed,
// so a score survives a reload or a closed tab. Write-backs never overlap: one asked for while
// another runs follows it. Module.storedFolderFlushes counts the finished ones.
Module['storedFolderFlushes'] = 0;
(function () {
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
  var close = FS.close;
  FS.close = function (stream) {
    var written = (stream.flags & 3) !== 0 && stream.node && stream.node.mount &&
                  stream.node.mount.type === IDBFS;
    var result = close.apply(this, arguments);
    if (written) writeBack();
    return result;
  };
})();
