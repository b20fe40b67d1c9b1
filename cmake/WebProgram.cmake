# The browser program: ostrel.js and ostrel.wasm with the package resources packed beside them
# (ostrel.data), in a folder of static files with the page (build/web/site/).
set_target_properties(ostrel PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${OSTREL_SITE})

# The resources the native generators make, copied into the package resources before packing.
add_custom_target(ostrel_generated_assets
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${OSTREL_BUILD_ASSETS}/Sounds
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${OSTREL_HOST_TOOLS}/sounds-ogg/Sounds ${OSTREL_BUILD_ASSETS}/Sounds
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${OSTREL_HOST_TOOLS}/assets/StreamingAssets/Videos
          ${OSTREL_BUILD_ASSETS}/StreamingAssets/Videos
  DEPENDS ostrel_host_tools ostrel_assets
  COMMENT "Adding the generated sounds and clips")
add_dependencies(ostrel ostrel_generated_assets)

# The page: web/ (its scripts and link options come with the browser backends' sources).
set(web_link_options -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=0 -sENVIRONMENT=web ${OSTREL_WEB_LINK_OPTIONS}
  # What SDL's browser audio calls from its inline JavaScript (a file: the names start with '$').
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/sdl-js-functions.json
  "SHELL:--preload-file ${OSTREL_BUILD_ASSETS}@/assets")
target_link_options(ostrel PRIVATE ${web_link_options})
set_property(TARGET ostrel APPEND PROPERTY LINK_DEPENDS ${OSTREL_WEB_PAGE_DIR}/page.js
  ${CMAKE_SOURCE_DIR}/src/engine/web/DataFolder.js ${CMAKE_SOURCE_DIR}/src/engine/web/PixelRatio.js)

add_custom_target(ostrel_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OSTREL_WEB_PAGE_DIR}/index.html ${OSTREL_SITE}/index.html
  COMMENT "Copying the page")
add_dependencies(ostrel ostrel_page)
