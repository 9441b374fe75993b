# Gathers the licence of every library the game is built with, as Debian ships it
# (/usr/share/doc/<package>/copyright), into OUT: one text file per library and index.txt, a row
# "file<TAB>name<TAB>licence" each, which the game's About panel reads. Run with cmake -P; SOURCE
# is the repository, where the game's own licence (LICENSE) is taken from when there is one.
# A library whose licence text is missing fails the build: the game may not ship without it.
set(libraries
    # file          name            licence                                    package (a glob)
    "sdl2|SDL2|zlib|libsdl2-2.0-0"
    "sdl2-mixer|SDL2_mixer|zlib|libsdl2-mixer-2.0-0"
    "freetype|FreeType|FreeType License (FTL)|libfreetype6"
    "fontconfig|Fontconfig|MIT|libfontconfig1"
    "curl|libcurl|curl (MIT/X)|libcurl4"
    "ffmpeg|FFmpeg|LGPL-2.1 or later|libavcodec[0-9]*"
    "nlohmann-json|JSON for Modern C++ (nlohmann-json)|MIT|nlohmann-json3-dev"
    "stb|stb|MIT or public domain|libstb-dev"
    "fmt|{fmt}|MIT|libfmt-dev"
    "spdlog|spdlog|MIT|libspdlog-dev"
    "libunibreak|libunibreak|zlib|libunibreak1"
    "libjpeg-turbo|libjpeg-turbo|IJG, BSD-3-Clause, zlib|libjpeg62-turbo"
    "libpng|libpng|libpng|libpng16-16"
    "zlib|zlib|zlib|zlib1g"
    "brotli|Brotli|MIT|libbrotli1"
    "expat|Expat|MIT|libexpat1"
    "libx11|Xlib (libX11)|MIT/X|libx11-6"
    "dejavu|DejaVu fonts|Bitstream Vera / public domain|fonts-dejavu-core"
    "wqy-microhei|WenQuanYi Micro Hei|Apache-2.0 or GPL-3 with font exception|fonts-wqy-microhei")

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(index "")
foreach(entry IN LISTS libraries)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name_of_file)
  list(GET fields 1 name)
  list(GET fields 2 licence)
  list(GET fields 3 package)
  file(GLOB found LIST_DIRECTORIES true "/usr/share/doc/${package}")
  set(copyright "")
  foreach(folder IN LISTS found)
    if(EXISTS "${folder}/copyright")
      set(copyright "${folder}/copyright")
      break()
    endif()
  endforeach()
  if(copyright STREQUAL "")
    message(FATAL_ERROR "No licence text of ${name}: /usr/share/doc/${package}/copyright is missing")
  endif()
  file(COPY_FILE "${copyright}" "${OUT}/${name_of_file}.txt")
  string(APPEND index "${name_of_file}.txt\t${name}\t${licence}\n")
endforeach()
# The game's own terms come after the libraries it is built with.
if(EXISTS "${SOURCE}/LICENSE")
  file(COPY_FILE "${SOURCE}/LICENSE" "${OUT}/tolvu.txt")
  string(APPEND index "tolvu.txt\ttolvu\tall rights reserved\n")
endif()
file(WRITE "${OUT}/index.txt" "${index}")
