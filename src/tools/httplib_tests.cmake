# The HTTP tests run a loopback cpp-httplib server. Debian's cpp-httplib is a compiled library
# (its header only declares), so that suite links it; deferred to the end of the top-level
# directory, when the test targets exist.
function(ostrel_link_httplib)
  if(TARGET test_net)
    pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
    target_link_libraries(test_net PRIVATE PkgConfig::HTTPLIB)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ostrel_link_httplib)
