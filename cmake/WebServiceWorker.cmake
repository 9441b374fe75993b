# Writes the service worker with a version made from the built files, so each build is cached anew.
file(MD5 ${OUT}/tolvu.wasm wasm)
file(MD5 ${OUT}/tolvu.data data)
file(MD5 ${OUT}/tolvu.js js)
file(MD5 ${TEMPLATE} worker)
string(MD5 version "${wasm}${data}${js}${worker}")
string(SUBSTRING ${version} 0 12 TOLVU_WEB_VERSION)
configure_file(${TEMPLATE} ${OUT}/sw.js @ONLY)
