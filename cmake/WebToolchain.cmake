# The web build: Debian's Emscripten, with the few headers its C++ library lacks (cmake/web/).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(OSTREL_WEB ON CACHE BOOL "Build for the browser" FORCE)
# <coroutine> here names the library's std::experimental one; the compiler says so on every use.
# Exceptions are WebAssembly's own (the libraries' "-except" builds), not emulated through
# JavaScript, where every call that may unwind goes out to a JavaScript trampoline and back.
set(CMAKE_CXX_FLAGS_INIT "-isystem ${CMAKE_CURRENT_LIST_DIR}/web -Wno-deprecated-experimental-coroutine -fwasm-exceptions")
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
# Emscripten's JavaScript tools load Debian's node modules, which a node from elsewhere does not
# look in.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
