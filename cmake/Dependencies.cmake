# Every dependency is a Debian package installed by scripts/bootstrap.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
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
