# The page: tolvu.js, tolvu.wasm and tolvu.data (the packed assets) with index.html, the web app
# manifest, its icons and the service worker, all in TOLVU_WEB_OUT.
set(TOLVU_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Folder of the built page")
set(web_backend ${CMAKE_SOURCE_DIR}/src/engine/backends/web)
set(web_page ${CMAKE_SOURCE_DIR}/src/app/web)
set(web_video_stand_ins ${CMAKE_BINARY_DIR}/video-stand-ins)

add_executable(tolvu app/WebMain.cpp)
target_link_libraries(tolvu PRIVATE tolvu_app)
tolvu_warnings(tolvu)
set_target_properties(tolvu PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TOLVU_WEB_OUT} SUFFIX ".js"
                                       LINK_DEPENDS "${web_backend}/web.js;${TOLVU_WEB_ASSETS}/.generated")
target_link_options(tolvu PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_tolvu_board,_tolvu_object_rect -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall
  "SHELL:--pre-js ${web_backend}/web.js"
  "SHELL:--preload-file ${TOLVU_WEB_ASSETS}@/assets"
  "SHELL:--exclude-file '*AppIcon*'" "SHELL:--exclude-file '*.generated'" "SHELL:--exclude-file '${TOLVU_WEB_ASSETS}/*.mp4'"
  "SHELL:--preload-file ${web_video_stand_ins}@/assets")
add_custom_command(TARGET tolvu PRE_LINK
  COMMAND ${CMAKE_COMMAND} -DASSETS=${TOLVU_WEB_ASSETS} -DOUT=${TOLVU_WEB_OUT} -DSTAND_INS=${web_video_stand_ins}
          -P ${CMAKE_SOURCE_DIR}/cmake/WebVideos.cmake
  VERBATIM)

add_custom_command(TARGET tolvu POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${web_page}/index.html ${web_page}/manifest.webmanifest ${TOLVU_WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -E copy ${TOLVU_WEB_ASSETS}/AppIcon/icon-192.png ${TOLVU_WEB_ASSETS}/AppIcon/icon-512.png
          ${TOLVU_WEB_OUT}
  COMMAND ${CMAKE_COMMAND} -DOUT=${TOLVU_WEB_OUT} -DTEMPLATE=${web_page}/sw.js.in
          -P ${CMAKE_SOURCE_DIR}/cmake/WebServiceWorker.cmake
  VERBATIM)
