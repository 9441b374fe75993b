# The browser build (Emscripten). Its sysroot must not see /usr/include, so the header-only
# libraries it uses are linked into a folder of their own; the desktop's other libraries (SDL2,
# libcurl, libjpeg, fontconfig) have browser counterparts in src/engine/backends/web.
set(TOLVU_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${TOLVU_WEB_INCLUDE})
foreach(library fmt nlohmann spdlog stb)
  if(NOT EXISTS ${TOLVU_WEB_INCLUDE}/${library})
    file(CREATE_LINK /usr/include/${library} ${TOLVU_WEB_INCLUDE}/${library} SYMBOLIC)
  endif()
endforeach()

add_library(tolvu_web_headers INTERFACE)
target_include_directories(tolvu_web_headers SYSTEM INTERFACE ${TOLVU_WEB_INCLUDE} ${TOLVU_WEB_INCLUDE}/stb
                                                                ${CMAKE_SOURCE_DIR}/src/engine/backends/web/compat)
target_compile_definitions(tolvu_web_headers INTERFACE SPDLOG_HEADER_ONLY)
# The coroutine header of compat/ takes the Coroutines TS names, which this clang calls deprecated.
target_compile_options(tolvu_web_headers INTERFACE -Wno-deprecated-experimental-coroutine)

# The generated art, sounds and string tables come from a desktop build's asset generator.
set(TOLVU_WEB_ASSETS "${CMAKE_SOURCE_DIR}/build/dev/assets" CACHE PATH "Generated assets to pack into the page")
