# img/: the three ball pictures of the last-ball display. They are drawn by a
# small generator at build time rather than kept as binary files, so a change
# of colour or shape is a change of source.
add_executable(zq_drawballs ${CMAKE_SOURCE_DIR}/tools/drawballs.cpp)
target_link_libraries(zq_drawballs PRIVATE zq_ballpicture zq_warnings)
set_target_properties(zq_drawballs PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tools")

set(ZQ_BALL_PICTURES
  "${ZQ_PROGRAM_DIR}/img/b_rojo_200.png"
  "${ZQ_PROGRAM_DIR}/img/b_azul_200.png"
  "${ZQ_PROGRAM_DIR}/img/b_verde_200.png"
)
# Naming the generator target in DEPENDS redraws the pictures whenever the
# generator is rebuilt.
add_custom_command(
  OUTPUT ${ZQ_BALL_PICTURES}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${ZQ_PROGRAM_DIR}/img"
  COMMAND zq_drawballs "${ZQ_PROGRAM_DIR}/img"
  DEPENDS zq_drawballs
  COMMENT "Drawing the ball pictures into ${ZQ_PROGRAM_DIR}/img"
  VERBATIM
)
add_custom_target(zq_ball_pictures DEPENDS ${ZQ_BALL_PICTURES})
add_dependencies(zq_assets zq_ball_pictures)
