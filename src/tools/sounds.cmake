# The game's sounds: synthesised at build time into the package resources (Sounds/<name>.wav).
add_executable(make_sounds ${CMAKE_CURRENT_LIST_DIR}/make_sounds.cpp)
# Optimised and uninstrumented in every build type: it is a build step, not code under test.
target_compile_options(make_sounds PRIVATE -O2 -fno-sanitize=all)
target_link_options(make_sounds PRIVATE -fno-sanitize=all)
ostrel_warnings(make_sounds)

set(OSTREL_SOUND_NAMES click 25 perfect_1 perfect_2 perfect_3 perfect_4 perfect_5 fx_tower_complete
    fx_tower_placement tower_discarded level_up city_view_zoom BGM01 BGM02)
set(OSTREL_SOUND_FILES)
foreach(name ${OSTREL_SOUND_NAMES})
  list(APPEND OSTREL_SOUND_FILES ${OSTREL_BUILD_ASSETS}/Sounds/${name}.wav)
endforeach()
add_custom_command(OUTPUT ${OSTREL_SOUND_FILES}
  COMMAND make_sounds ${OSTREL_BUILD_ASSETS}/Sounds
  DEPENDS make_sounds
  COMMENT "Synthesising the game's sounds")
add_custom_target(ostrel_sounds ALL DEPENDS ${OSTREL_SOUND_FILES})
add_dependencies(ostrel ostrel_sounds)

# The same sounds as Ogg Vorbis (Sounds/<name>.ogg in OSTREL_OGG_SOUNDS), a ninth of the WAVs'
# size: what the browser build downloads. Built only when something asks for it (the browser
# build's resources, the audio tests); the native program keeps its WAVs.
find_program(OSTREL_OGGENC oggenc)
if(OSTREL_OGGENC)
  set(OSTREL_OGG_SOUNDS ${CMAKE_BINARY_DIR}/sounds-ogg CACHE INTERNAL "The sounds as Ogg Vorbis")
  set(ogg_files)
  foreach(name ${OSTREL_SOUND_NAMES})
    set(ogg ${OSTREL_OGG_SOUNDS}/Sounds/${name}.ogg)
    # A fixed stream serial, so every build writes the same bytes.
    add_custom_command(OUTPUT ${ogg}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${OSTREL_OGG_SOUNDS}/Sounds
      COMMAND ${OSTREL_OGGENC} --quiet --quality 6 --serial 1 --output ${ogg}
              ${OSTREL_BUILD_ASSETS}/Sounds/${name}.wav
      DEPENDS ${OSTREL_BUILD_ASSETS}/Sounds/${name}.wav
      VERBATIM)
    list(APPEND ogg_files ${ogg})
  endforeach()
  add_custom_target(ostrel_sounds_ogg DEPENDS ${ogg_files})
endif()
