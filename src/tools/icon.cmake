# The program's icon for the desktop entry, painted by the same code as the window's icon.
add_executable(make_icon ${CMAKE_CURRENT_LIST_DIR}/make_icon.cpp)
target_link_libraries(make_icon PRIVATE ostrel_engine ostrel_engine_includes)
ostrel_warnings(make_icon)
set(OSTREL_ICON_FILE ${CMAKE_BINARY_DIR}/icons/ostrel.png)
add_custom_command(OUTPUT ${OSTREL_ICON_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND make_icon 256 ${OSTREL_ICON_FILE}
  DEPENDS make_icon
  COMMENT "Painting the program's icon")
add_custom_target(ostrel_icon ALL DEPENDS ${OSTREL_ICON_FILE})
# Install takes the icon, so whatever builds the program paints it too (scripts/play builds only
# the program).
add_dependencies(ostrel ostrel_icon)
