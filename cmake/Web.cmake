# The browser build's libraries: those scripts/web-deps built from Debian's sources with
# Emscripten, and the header-only ones straight from the system's packages (the headers the native
# build reads). Sets OSTREL_ENGINE_DEPS and OSTREL_ENGINE_INCLUDES as the native branch does.
set(OSTREL_WEB_DEPS ${CMAKE_SOURCE_DIR}/build/web-deps/prefix CACHE PATH
    "Where scripts/web-deps put the libraries built for the browser")
if(NOT EXISTS ${OSTREL_WEB_DEPS}/lib/libSDL2.a)
  message(FATAL_ERROR "No libraries for the browser in ${OSTREL_WEB_DEPS}: run scripts/web-deps first")
endif()

# Only the header-only libraries of the system, through links, so no other system header is seen.
set(host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${host_headers})
foreach(link "glm;/usr/include/glm" "nlohmann;/usr/include/nlohmann"
             "stb_image.h;/usr/include/stb/stb_image.h" "stb_image_write.h;/usr/include/stb/stb_image_write.h"
             "stb_vorbis.h;/usr/include/stb/stb_vorbis.h")
  list(GET link 0 name)
  list(GET link 1 target)
  if(NOT EXISTS ${target})
    message(FATAL_ERROR "${target} is missing: run scripts/install-deps play")
  endif()
  file(CREATE_LINK ${target} ${host_headers}/${name} SYMBOLIC)
endforeach()

include_directories(SYSTEM ${host_headers})
add_library(ostrel_web_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/stb.c)
target_include_directories(ostrel_web_stb PRIVATE ${host_headers})
target_compile_options(ostrel_web_stb PRIVATE -O2)

set(deps_lib ${OSTREL_WEB_DEPS}/lib)
add_library(ostrel_web_libraries INTERFACE)
target_include_directories(ostrel_web_libraries SYSTEM INTERFACE ${host_headers} ${OSTREL_WEB_DEPS}/include
  ${OSTREL_WEB_DEPS}/include/SDL2 ${OSTREL_WEB_DEPS}/include/freetype2)
target_link_libraries(ostrel_web_libraries INTERFACE ${deps_lib}/libSDL2_mixer.a ${deps_lib}/libSDL2.a
  ${deps_lib}/libfreetype.a ${deps_lib}/libsqlite3.a ${deps_lib}/libBulletDynamics.a
  ${deps_lib}/libBulletCollision.a ${deps_lib}/libLinearMath.a ostrel_web_stb)
# WebGL 2 is GLES 3.0, the subset the renderer keeps to.
target_link_options(ostrel_web_libraries INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

set(OSTREL_ENGINE_DEPS ostrel_web_libraries)
# The folder a static host serves: the page, the program, its packed resources.
set(OSTREL_SITE ${CMAKE_BINARY_DIR}/site)
set(OSTREL_ENGINE_INCLUDES ${OSTREL_WEB_DEPS}/include/bullet)

# The build-time generators (sounds, promotional clips) run on this machine: a native build of
# them alone, whose generated resources join the web build's. The sounds go as Ogg Vorbis, which
# the engine decodes as it loads them: the WAVs would be most of a first visit's download.
find_program(OSTREL_OGGENC oggenc)
if(NOT OSTREL_OGGENC)
  message(FATAL_ERROR "oggenc is missing: run scripts/install-deps web")
endif()
include(ExternalProject)
set(OSTREL_HOST_TOOLS ${CMAKE_BINARY_DIR}/host-tools)
ExternalProject_Add(ostrel_host_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${OSTREL_HOST_TOOLS}
  CMAKE_ARGS -G Ninja -DCMAKE_BUILD_TYPE=Release -DOSTREL_BUILD_TESTS=OFF -DOSTREL_BUILD_BENCH=OFF
    -DCMAKE_TOOLCHAIN_FILE= -DCMAKE_C_COMPILER=cc -DCMAKE_CXX_COMPILER=c++
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${OSTREL_HOST_TOOLS} --target ostrel_sounds_ogg ostrel_promo_clips
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)
