# The browser build's checks. The site fixture makes sure the built site holds what a first visit
# loads; the browser tests (tests/web/) require it, serve the site on a loopback address and drive
# it in headless chromium.
enable_testing()
add_test(NAME web.SiteHoldsThePageAndTheProgram
  COMMAND ${CMAKE_COMMAND} -DSITE=${OSTREL_SITE} -P ${CMAKE_SOURCE_DIR}/cmake/web/CheckSite.cmake)
set_tests_properties(web.SiteHoldsThePageAndTheProgram PROPERTIES FIXTURES_SETUP web_site LABELS web)
# The browser run is compared with the native program's run of the same script and seed: the
# debug build's, which the test command builds before the web one.
set(OSTREL_WEB_SITE_DIR ${OSTREL_SITE})
set(OSTREL_NATIVE_PROGRAM ${CMAKE_SOURCE_DIR}/build/debug/src/ostrel CACHE FILEPATH
    "The native program whose run the browser's is compared with")
if(EXISTS ${CMAKE_SOURCE_DIR}/tests/web/CMakeLists.txt)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/web ${CMAKE_BINARY_DIR}/tests/web)
endif()
