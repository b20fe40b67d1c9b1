# ostrel_batched(<target>...): with OSTREL_UNITY_BUILD, the targets compile their sources in batches
# of 16, each batch one translation unit. Sources that cannot share a unit (two file-local helpers
# of one name) carry SKIP_UNITY_BUILD_INCLUSION.
function(ostrel_batched)
  if(NOT OSTREL_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  # A batch's first file counts as the main file, so file-local types of the others used in their
  # own classes and coroutine frames read as coming from a header.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    foreach(target ${ARGN})
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endforeach()
  endif()
endfunction()
