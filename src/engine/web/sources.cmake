# The browser's backends, built instead of the desktop ones in the web build. The page's scripts
# go in with the link options below.
set(OSTREL_WEB_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/WebHttp.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WebVideoDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WebLinks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WebGlInfo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CanvasResolution.cpp)
# Desktop sources the web ones replace (relative to src/).
set(OSTREL_WEB_REPLACED_SOURCES
    engine/core/LazyLibrary.cpp
    engine/net/CurlApi.cpp
    engine/net/HttpDriverCurl.cpp
    engine/net/HttpTransfer.cpp
    engine/video/VideoDecoder.cpp)
# The program links as ostrel.js beside web/index.html, which loads it (Debian's emcc fails to
# minify a --shell-file page at -O2). The page script first: it sets the arguments the data
# folder's script adds to.
get_filename_component(OSTREL_WEB_PAGE_DIR ${CMAKE_CURRENT_LIST_DIR}/../../../web ABSOLUTE)
set(OSTREL_WEB_LINK_OPTIONS
    "SHELL:--pre-js ${OSTREL_WEB_PAGE_DIR}/page.js"
    "SHELL:--pre-js ${CMAKE_CURRENT_LIST_DIR}/DataFolder.js"
    "SHELL:--js-library ${CMAKE_CURRENT_LIST_DIR}/PixelRatio.js"
    -lidbfs.js
    "SHELL:-s FORCE_FILESYSTEM=1"
    # What the page asks the game for its tests (app/PageQueries.cpp; nothing else calls it).
    -Wl,--undefined=ostrel_screen_point)
