# The browser build's checks. The site fixture makes sure the built site holds what a first visit
# loads; the browser tests (tests/web/) require it, serve the site on a loopback address and drive
# it in headless chromium.
enable_testing()
add_test(NAME web.SiteHoldsThePageAndTheProgram
  COMMAND ${CMAKE_COMMAND} -DSITE=${OSTREL_SITE} -P ${CMAKE_SOURCE_DIR}/cmake/web/CheckSite.cmake)
set_tests_properties(web.SiteHoldsThePageAndTheProgram PROPERTIES FIXTURES_SETUP web_site LABELS web)
if(EXISTS ${CMAKE_SOURCE_DIR}/tests/web/CMakeLists.txt)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/web ${CMAKE_BINARY_DIR}/tests/web)
endif()
