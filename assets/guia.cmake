# guia/: the hall's guide (docs/guia), read by the program's F1 with its
# pictures beside it.
file(GLOB ZQ_GUIDE_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/docs/guia/*.md" "${CMAKE_SOURCE_DIR}/docs/guia/img/*.png")
set(ZQ_GUIDE_FILES "")
foreach(_zq_source IN LISTS ZQ_GUIDE_SOURCES)
  file(RELATIVE_PATH _zq_name "${CMAKE_SOURCE_DIR}/docs/guia" "${_zq_source}")
  set(_zq_copy "${ZQ_PROGRAM_DIR}/guia/${_zq_name}")
  add_custom_command(
    OUTPUT "${_zq_copy}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${_zq_source}" "${_zq_copy}"
    DEPENDS "${_zq_source}"
    VERBATIM)
  list(APPEND ZQ_GUIDE_FILES "${_zq_copy}")
endforeach()
add_custom_target(zq_guide DEPENDS ${ZQ_GUIDE_FILES})
add_dependencies(zq_assets zq_guide)
