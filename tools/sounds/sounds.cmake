# --- sounds: the 23 files of "sfx/", synthesised by tools/sounds (Python 3,
# standard library) and, for the .mp3 names, encoded by lame. Only files whose
# bytes change are rewritten.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(LAME_ENCODER lame REQUIRED)
file(GLOB sound_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/sounds/*.py")
execute_process(
  COMMAND "${Python3_EXECUTABLE}" -B "${PROJECT_SOURCE_DIR}/tools/sounds/build.py" --list
  OUTPUT_VARIABLE sound_names OUTPUT_STRIP_TRAILING_WHITESPACE
  COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/tools/sounds/recipes.py")
set(sound_files)
foreach(n ${sound_names})
  list(APPEND sound_files "${PACKAGED_DIR}/sfx/${n}")
endforeach()
set(SOUND_STAMP "${CMAKE_BINARY_DIR}/sound-work/sounds.stamp")
add_custom_command(
  OUTPUT "${SOUND_STAMP}"
  # A deleted packaged sound is made again.
  BYPRODUCTS ${sound_files}
  COMMAND "${Python3_EXECUTABLE}" -B "${PROJECT_SOURCE_DIR}/tools/sounds/build.py"
          --packaged "${PACKAGED_DIR}" --work "${CMAKE_BINARY_DIR}/sound-work"
          --lame "${LAME_ENCODER}" --jobs 4 --stamp "${SOUND_STAMP}"
  DEPENDS ${sound_sources}
  COMMENT "Synthesising the packaged sounds"
  VERBATIM)
add_custom_target(packaged_sounds DEPENDS "${SOUND_STAMP}")
add_dependencies(packaged_assets packaged_sounds)
