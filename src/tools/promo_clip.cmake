# The built-in promotional clips of the video card: drawn and encoded at build time into the package
# assets (StreamingAssets/Videos/<name>.mp4), so no binary video lives in the repository.
add_executable(make_promo_clip ${CMAKE_CURRENT_LIST_DIR}/make_promo_clip.cpp)
# Optimised and uninstrumented in every build type: it is a build step, not code under test.
target_compile_options(make_promo_clip PRIVATE -O2 -fno-sanitize=all)
target_link_options(make_promo_clip PRIVATE -fno-sanitize=all)
target_link_libraries(make_promo_clip PRIVATE PkgConfig::FFMPEG)
ostrel_warnings(make_promo_clip)

set(OSTREL_VIDEO_DIR ${OSTREL_BUILD_ASSETS}/StreamingAssets/Videos)
set(OSTREL_PROMO_CLIPS)
foreach(entry "promo_skyline;0" "promo_harbour;1")
  list(GET entry 0 name)
  list(GET entry 1 variant)
  add_custom_command(OUTPUT ${OSTREL_VIDEO_DIR}/${name}.mp4
    COMMAND make_promo_clip ${OSTREL_VIDEO_DIR}/${name}.mp4 ${variant}
    DEPENDS make_promo_clip
    COMMENT "Encoding the promotional clip ${name}.mp4")
  list(APPEND OSTREL_PROMO_CLIPS ${OSTREL_VIDEO_DIR}/${name}.mp4)
endforeach()
add_custom_target(ostrel_promo_clips ALL DEPENDS ${OSTREL_PROMO_CLIPS})
add_dependencies(ostrel ostrel_promo_clips)
