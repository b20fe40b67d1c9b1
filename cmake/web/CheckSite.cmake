# cmake -DSITE=<folder> -P CheckSite.cmake: fails unless the site holds the page, the program and
# its packed resources, and nothing but files a static host can serve.
foreach(file index.html ostrel.js ostrel.wasm ostrel.data)
  if(NOT EXISTS ${SITE}/${file})
    message(FATAL_ERROR "the site ${SITE} has no ${file}")
  endif()
endforeach()
file(GLOB_RECURSE everything LIST_DIRECTORIES false ${SITE}/*)
foreach(path ${everything})
  if(IS_SYMLINK ${path})
    message(FATAL_ERROR "the site holds a link, which a static host may not follow: ${path}")
  endif()
endforeach()
message(STATUS "site ${SITE}: the page, the program and its resources")
