# img/: the theme, the program's artwork (assets/theme/zovev.svg): the button
# pictures, the window's icon, the three balls and the colours of the main
# window and of the hall's screen. The program reads it from here, so a change
# made to this file in Inkscape shows at the next start, with no build.
set(ZQ_THEME_SOURCE "${CMAKE_CURRENT_SOURCE_DIR}/theme/zovev.svg")
set(ZQ_THEME_FILE "${ZQ_PROGRAM_DIR}/img/zovev.svg")
add_custom_command(
  OUTPUT "${ZQ_THEME_FILE}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${ZQ_PROGRAM_DIR}/img"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${ZQ_THEME_SOURCE}" "${ZQ_THEME_FILE}"
  DEPENDS "${ZQ_THEME_SOURCE}"
  COMMENT "Laying out the theme in ${ZQ_PROGRAM_DIR}/img"
  VERBATIM
)
add_custom_target(zq_theme_file_layout DEPENDS "${ZQ_THEME_FILE}")
add_dependencies(zq_assets zq_theme_file_layout)
