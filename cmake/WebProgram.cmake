# The browser program: ostrel.js and ostrel.wasm with the package resources packed beside them
# (ostrel.data), in a folder of static files with the page (build/web/site/).
set(OSTREL_SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(ostrel PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${OSTREL_SITE})

# The resources the native generators make, copied into the package resources before packing.
add_custom_target(ostrel_generated_assets
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${OSTREL_HOST_TOOLS}/assets/Sounds ${OSTREL_BUILD_ASSETS}/Sounds
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${OSTREL_HOST_TOOLS}/assets/StreamingAssets/Videos
          ${OSTREL_BUILD_ASSETS}/StreamingAssets/Videos
  DEPENDS ostrel_host_tools ostrel_assets
  COMMENT "Adding the generated sounds and clips")
add_dependencies(ostrel ostrel_generated_assets)

# The page: web/ when it is there, else the build's plain one. Its scripts run before the program
# (OSTREL_WEB_PRE_JS) and the JavaScript libraries it links (OSTREL_WEB_JS_LIBRARIES) come from
# the browser backends' source list.
set(page_dir ${CMAKE_SOURCE_DIR}/web)
if(NOT EXISTS ${page_dir}/index.html)
  set(page_dir ${CMAKE_SOURCE_DIR}/cmake/web/page)
endif()
set(web_link_options -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sSTACK_SIZE=1048576
  -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0 -sENVIRONMENT=web -lidbfs.js
  "SHELL:--preload-file ${OSTREL_BUILD_ASSETS}@/assets"
  "SHELL:--exclude-file *.md")
foreach(js ${OSTREL_WEB_PRE_JS})
  list(APPEND web_link_options "SHELL:--pre-js ${js}")
endforeach()
foreach(js ${OSTREL_WEB_JS_LIBRARIES})
  list(APPEND web_link_options "SHELL:--js-library ${js}")
endforeach()
target_link_options(ostrel PRIVATE ${web_link_options})
set_property(TARGET ostrel APPEND PROPERTY LINK_DEPENDS ${OSTREL_WEB_PRE_JS} ${OSTREL_WEB_JS_LIBRARIES})

add_custom_target(ostrel_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${page_dir} ${OSTREL_SITE}
  COMMENT "Copying the page")
add_dependencies(ostrel ostrel_page)
