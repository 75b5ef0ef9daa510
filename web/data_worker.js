// The worker's side of making the game's data (included in kvim3-data.js): once the program
// is ready it sends the list of files (each with its path, and whether the page ships it in
// its site's folder for them); then each message names a file to make by its place in that
// list, and the answer carries the file's bytes.
'use strict';

Module['onRuntimeInitialized'] = function () {
  var files = [];
  for (var i = 0; i < Module['_kvim_asset_count'](); i++) {
    files.push({ path: UTF8ToString(Module['_kvim_asset_path'](i)),
                 shipped: Module['_kvim_asset_shipped'](i) !== 0 });
  }
  postMessage({ files: files, shippedFolder: UTF8ToString(Module['_kvim_shipped_folder']()) });
};

onmessage = function (message) {
  var index = message.data;
  var size = Module['_kvim_make_asset'](index);
  var start = Module['_kvim_asset_bytes']();
  var bytes = HEAPU8.slice(start, start + size);
  postMessage({ index: index, bytes: bytes }, [bytes.buffer]);
};
