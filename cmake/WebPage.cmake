# The page: tolvu.js, tolvu.wasm and tolvu.data (the packed assets) with index.html, the web app
# manifest, its icons and the service worker, put together in TOLVU_WEB_OUT by tools/webserve/publish.mjs.
# A second page, in TOLVU_WEB_TEST_OUT, is the same game with the hooks its browser test reads
# (the board's hidden numbers, where objects are); the page players get has none.
set(TOLVU_WEB_OUT ${CMAKE_SOURCE_DIR}/build/web CACHE PATH "Folder of the built page")
set(TOLVU_WEB_TEST_OUT ${CMAKE_SOURCE_DIR}/build/web-test CACHE PATH "Folder of the page with test hooks")
# scripts/web makes the manifest's screenshots with the desktop build, headless.
set(TOLVU_WEB_SCREENSHOTS ${CMAKE_SOURCE_DIR}/build/dev/web-screenshots CACHE PATH "The manifest's screenshots")
# The pictures the first screen drew in the desktop's headless runs (--drawn-pictures), made by
# scripts/web: those go into tolvu.data, the other pictures into tolvu.later, fetched after the first
# frame. Without them everything is in tolvu.data.
set(TOLVU_WEB_FIRST_SCREEN "" CACHE STRING "Lists of the pictures the first screen draws")
set(web_backend ${CMAKE_SOURCE_DIR}/src/engine/backends/web)
set(web_page ${CMAKE_SOURCE_DIR}/src/app/web)
find_program(TOLVU_NODE NAMES node nodejs REQUIRED)

function(tolvu_web_page target folder out)
  add_executable(${target} app/WebMain.cpp)
  target_link_libraries(${target} PRIVATE tolvu_app)
  tolvu_warnings(${target})
  set(stand_ins ${CMAKE_BINARY_DIR}/${target}-video-stand-ins)
  set(first ${CMAKE_BINARY_DIR}/${target}-first)
  set(drawn_lists "")
  foreach(list IN LISTS TOLVU_WEB_FIRST_SCREEN)
    if(EXISTS ${list})
      list(APPEND drawn_lists ${list})
    endif()
  endforeach()
  set(scripts ${web_backend}/web.js ${web_backend}/storage.js ${web_backend}/lifecycle.js)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME tolvu RUNTIME_OUTPUT_DIRECTORY ${folder} SUFFIX ".js"
                                             LINK_DEPENDS "${scripts};${TOLVU_WEB_ASSETS}/.generated;${drawn_lists};${CMAKE_SOURCE_DIR}/tools/webserve/split.mjs")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "SHELL:--pre-js ${web_backend}/web.js" "SHELL:--pre-js ${web_backend}/storage.js"
    "SHELL:--pre-js ${web_backend}/lifecycle.js"
    # What of the assets the page holds, and what it fetches after the first frame: split.mjs.
    "SHELL:--preload-file ${first}/assets@/assets" "SHELL:--preload-file ${stand_ins}@/assets")
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${CMAKE_COMMAND} -DASSETS=${TOLVU_WEB_ASSETS} -DOUT=${out} -DSTAND_INS=${stand_ins}
            -P ${CMAKE_SOURCE_DIR}/cmake/WebVideos.cmake
    COMMAND ${TOLVU_NODE} ${CMAKE_SOURCE_DIR}/tools/webserve/split.mjs ${TOLVU_WEB_ASSETS} ${first} ${folder}/tolvu.later
            ${drawn_lists}
    VERBATIM)
  add_custom_command(OUTPUT ${out}/index.html
    COMMAND ${TOLVU_NODE} ${CMAKE_SOURCE_DIR}/tools/webserve/publish.mjs ${folder} ${web_page}
            ${TOLVU_WEB_ASSETS}/AppIcon ${out} ${TOLVU_WEB_SCREENSHOTS}
    DEPENDS ${target} ${web_page}/index.html ${web_page}/manifest.webmanifest ${web_page}/sw.js.in
            ${CMAKE_SOURCE_DIR}/tools/webserve/publish.mjs ${TOLVU_WEB_ASSETS}/.generated
    VERBATIM)
  add_custom_target(${target}_published ALL DEPENDS ${out}/index.html)
endfunction()

tolvu_web_page(tolvu ${CMAKE_BINARY_DIR}/page ${TOLVU_WEB_OUT})
tolvu_web_page(tolvu_test_page ${CMAKE_BINARY_DIR}/page-test ${TOLVU_WEB_TEST_OUT})
target_compile_definitions(tolvu_test_page PRIVATE TOLVU_WEB_TEST_HOOKS)
target_link_options(tolvu_test_page PRIVATE -sEXPORTED_FUNCTIONS=_main,_tolvu_board,_tolvu_object_rect
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall)
