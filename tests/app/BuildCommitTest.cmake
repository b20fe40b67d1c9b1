# Runs cmake/BuildCommit.cmake over a fresh repository, the same with a changed file, a folder
# that is no repository, and a machine without git; checks the commit each writes.
#   cmake -DGIT_EXECUTABLE=... -DSCRIPT=... -DWORK=... -P BuildCommitTest.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/repo" "${WORK}/plain")

function(commit_of source git out)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${source} -DOUT=${WORK}/out.cpp -DGIT_EXECUTABLE=${git}
    -P ${SCRIPT} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "BuildCommit.cmake failed for ${source}")
  endif()
  file(READ "${WORK}/out.cpp" text)
  string(REGEX MATCH "return \"([^\"]*)\"" _ "${text}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

function(expect what got wanted)
  if(NOT got STREQUAL wanted)
    message(FATAL_ERROR "${what}: got \"${got}\", wanted \"${wanted}\"")
  endif()
endfunction()

set(git ${GIT_EXECUTABLE} -C ${WORK}/repo -c user.name=t -c user.email=t@t -c commit.gpgsign=false)
execute_process(COMMAND ${GIT_EXECUTABLE} init -q ${WORK}/repo)
file(WRITE "${WORK}/repo/a.txt" "one\n")
execute_process(COMMAND ${git} add a.txt)
execute_process(COMMAND ${git} commit -q -m one)
execute_process(COMMAND ${git} rev-parse --short=12 HEAD OUTPUT_VARIABLE hash OUTPUT_STRIP_TRAILING_WHITESPACE)

commit_of(${WORK}/repo ${GIT_EXECUTABLE} got)
expect("a clean repository" "${got}" "${hash}")
file(WRITE "${WORK}/repo/a.txt" "two\n")
commit_of(${WORK}/repo ${GIT_EXECUTABLE} got)
expect("a changed file" "${got}" "${hash}-dirty")
commit_of(${WORK}/plain ${GIT_EXECUTABLE} got)
expect("no repository" "${got}" "unknown")
commit_of(${WORK}/repo /nonexistent/git got)
expect("no git" "${got}" "unknown")
