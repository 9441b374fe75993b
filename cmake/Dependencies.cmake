# Every dependency is a Debian package installed by scripts/bootstrap.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# The game's text: fontconfig finds the faces and FreeType draws them. Both are linked in from
# their archives, with the archives of what they need (their `pkg-config --static` list), so that
# the game loads none of them before its first frame; the C library's own stay shared.
pkg_check_modules(TEXT REQUIRED freetype2 fontconfig)
set(text_archives)
foreach(name IN LISTS TEXT_STATIC_LIBRARIES)
  if(name MATCHES "^(m|dl|pthread|rt|c)$")
    continue()
  endif()
  find_library(TOLVU_ARCHIVE_${name} NAMES lib${name}.a HINTS ${TEXT_STATIC_LIBRARY_DIRS} REQUIRED)
  list(APPEND text_archives ${TOLVU_ARCHIVE_${name}})
endforeach()
list(REMOVE_DUPLICATES text_archives)
add_library(tolvu_text_static INTERFACE)
target_include_directories(tolvu_text_static SYSTEM INTERFACE ${TEXT_STATIC_INCLUDE_DIRS})
# The archives need one another in no order the list keeps once duplicates are gone.
target_link_libraries(tolvu_text_static INTERFACE "$<LINK_GROUP:RESCAN,${text_archives}>" m)
# Where a line of text may break, by the rules of each script (Chinese, Latin, punctuation).
pkg_check_modules(UNIBREAK REQUIRED IMPORTED_TARGET libunibreak)
# Full-screen video: decoding, picture scaling and sound resampling.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
# The help video is encoded at build time by the ffmpeg program.
find_program(TOLVU_FFMPEG ffmpeg REQUIRED)
# The local stand-in of the web services (tools/services) and the tests' loopback servers.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
# The desktop backend hears of its X window being destroyed from outside through Xlib's handlers.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
if(TOLVU_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TOLVU_BENCH)
  find_package(benchmark REQUIRED)
endif()
