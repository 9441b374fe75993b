# The C# BinaryFormatter helper, shared by the interop tests and the progress benchmark. Sets
# TOLVU_PROGRESS_INTEROP_HELPER and helper_definitions when mono and mcs are there.
include_guard(GLOBAL)
find_program(TOLVU_MONO mono)
find_program(TOLVU_MCS mcs)

# The C# helper: the record class in an assembly named as the record's library, and a program that
# writes and dumps files with BinaryFormatter. Its path is shared with the benchmarks.
set(helper_dir ${CMAKE_BINARY_DIR}/csharp)
set(helper ${helper_dir}/ProgressInterop.exe)
set(helper_definitions)
if(TOLVU_MONO AND TOLVU_MCS)
  add_custom_command(
    OUTPUT ${helper_dir}/com.Zevrin.up.gameprogress.dll ${helper}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${helper_dir}
    COMMAND ${TOLVU_MCS} -nologo -target:library -out:${helper_dir}/com.Zevrin.up.gameprogress.dll
            ${CMAKE_SOURCE_DIR}/tests/interop/csharp/GameProgressData.cs
    COMMAND ${TOLVU_MCS} -nologo -r:${helper_dir}/com.Zevrin.up.gameprogress.dll -out:${helper}
            ${CMAKE_SOURCE_DIR}/tests/interop/csharp/ProgressInterop.cs
    DEPENDS ${CMAKE_SOURCE_DIR}/tests/interop/csharp/GameProgressData.cs ${CMAKE_SOURCE_DIR}/tests/interop/csharp/ProgressInterop.cs
    COMMENT "Compiling the BinaryFormatter helper with mcs"
    VERBATIM)
  add_custom_target(progress_interop_helper ALL DEPENDS ${helper})
  set(TOLVU_PROGRESS_INTEROP_HELPER ${helper} CACHE INTERNAL "The C# BinaryFormatter helper")
  set(helper_definitions TOLVU_MONO="${TOLVU_MONO}" TOLVU_PROGRESS_INTEROP_HELPER="${helper}")
else()
  message(STATUS "mono or mcs not found: the BinaryFormatter interop tests will be skipped")
  unset(TOLVU_PROGRESS_INTEROP_HELPER CACHE)
endif()

