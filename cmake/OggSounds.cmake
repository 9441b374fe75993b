# Makes an Ogg Vorbis copy beside every WAV sound in ASSETS, with FFMPEG: the format both the
# desktop's SDL_mixer and the browser's decodeAudioData read, a fraction of the WAV's bytes. The
# encoder's bit-exact mode leaves out its version and numbers the stream itself, so the same WAV
# always gives the same file.
#   cmake -DFFMPEG=... -DASSETS=... -P OggSounds.cmake
file(GLOB_RECURSE sounds "${ASSETS}/*.wav")
foreach(sound IN LISTS sounds)
  string(REGEX REPLACE "\\.wav$" ".ogg" compressed "${sound}")
  execute_process(
    COMMAND ${FFMPEG} -nostdin -hide_banner -loglevel error -y -bitexact -i ${sound} -map_metadata -1
            -c:a libvorbis -q:a 4 -fflags +bitexact -flags:a +bitexact ${compressed}
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "Could not make ${compressed} from ${sound}")
  endif()
endforeach()
