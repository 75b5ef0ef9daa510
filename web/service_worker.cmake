# Writes the site's service worker (SITE/sw.js) from its template, with the list of every file
# of the site and a version made from their bytes.
# usage: cmake -DSITE=folder -DTEMPLATE=service_worker.js.in -P service_worker.cmake
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(hashes "")
set(list "'./'")
foreach(file IN LISTS files)
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file}${hash}")
  string(APPEND list ", '${file}'")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING ${version} 0 16 KVIM_SITE_VERSION)
set(KVIM_SITE_FILES "${list}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
