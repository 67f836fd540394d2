# Lays out (or updates) a program folder from the one the build made:
#
#   cmake -DZQ_FROM=<build>/zovev-quelva -DZQ_TO=<folder> -DZQ_SQLITE3=<sqlite3>
#         -DZQ_SCHEMA=<schema.sql> -DZQ_SON_CATALOGUE=<catalogue.txt>
#         [-DZQ_STORE_FROM=<a store to carry over>] -P layout.cmake
#
# Used by "cmake --install" (included from the install step) and by run.sh.
# The program and its pictures are replaced by the build's; the store and
# the sounds belong to the hall: a store that exists is never replaced, and
# only sounds that are missing or empty are copied, so recordings are kept.
# With ZQ_STORE_FROM, a folder that has no store yet receives a consistent
# copy of that one (the games played from the build before there was a
# program folder of its own); without it, an empty store from the schema.

foreach(_zq_var ZQ_FROM ZQ_TO ZQ_SQLITE3 ZQ_SCHEMA ZQ_SON_CATALOGUE)
  if(NOT DEFINED ${_zq_var} OR "${${_zq_var}}" STREQUAL "")
    message(FATAL_ERROR "layout.cmake: ${_zq_var} is not set")
  endif()
endforeach()

# Copied under another name and moved into place, so that a program already
# running keeps its file and nothing half-copied is ever left under the name.
function(zq_put from to)
  if(EXISTS "${to}")
    file(SHA256 "${from}" _zq_new)
    file(SHA256 "${to}" _zq_old)
    if(_zq_new STREQUAL _zq_old)
      return()
    endif()
  endif()
  get_filename_component(_zq_dir "${to}" DIRECTORY)
  file(MAKE_DIRECTORY "${_zq_dir}")
  file(COPY_FILE "${from}" "${to}.new")
  file(CHMOD "${to}.new" FILE_PERMISSIONS ${ARGN})
  file(RENAME "${to}.new" "${to}")
endfunction()

set(_zq_read OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
zq_put("${ZQ_FROM}/zovev-quelva" "${ZQ_TO}/zovev-quelva"
       ${_zq_read} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
# The command-line programs the build puts beside it (the fairness report, the
# cards, the head office's report, the session's acta): every zovev-* there,
# so that a new tool is never left out of the list.
file(GLOB _zq_tools LIST_DIRECTORIES false RELATIVE "${ZQ_FROM}" "${ZQ_FROM}/zovev-*")
list(REMOVE_ITEM _zq_tools zovev-quelva)
foreach(_zq_tool IN LISTS _zq_tools)
  zq_put("${ZQ_FROM}/${_zq_tool}" "${ZQ_TO}/${_zq_tool}"
         ${_zq_read} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
endforeach()
# The theme: the program's pictures and colours.
zq_put("${ZQ_FROM}/img/zovev.svg" "${ZQ_TO}/img/zovev.svg" ${_zq_read})

# The hall's guide with its pictures: the program's, replaced as the program is.
file(GLOB_RECURSE _zq_guide RELATIVE "${ZQ_FROM}/guia" "${ZQ_FROM}/guia/*")
foreach(_zq_page IN LISTS _zq_guide)
  zq_put("${ZQ_FROM}/guia/${_zq_page}" "${ZQ_TO}/guia/${_zq_page}" ${_zq_read})
endforeach()

set(ZQ_DB "${ZQ_TO}/db/zovev.db")
if(NOT EXISTS "${ZQ_DB}" AND DEFINED ZQ_STORE_FROM AND EXISTS "${ZQ_STORE_FROM}")
  # The engine's own backup gives a consistent copy even of a store left with
  # a journal; the name is given relative to the folder, never spliced into
  # the command with a path.
  file(MAKE_DIRECTORY "${ZQ_TO}/db")
  file(REMOVE "${ZQ_DB}.new")
  execute_process(
    COMMAND "${ZQ_SQLITE3}" -bail "${ZQ_STORE_FROM}" ".backup zovev.db.new"
    WORKING_DIRECTORY "${ZQ_TO}/db"
    RESULT_VARIABLE _zq_result
    ERROR_VARIABLE _zq_error)
  if(NOT _zq_result EQUAL 0)
    file(REMOVE "${ZQ_DB}.new")
    message(FATAL_ERROR "Could not copy the store ${ZQ_STORE_FROM}: ${_zq_error}")
  endif()
  file(RENAME "${ZQ_DB}.new" "${ZQ_DB}")
  message(STATUS "Carried the store ${ZQ_STORE_FROM} over to ${ZQ_DB}")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/db/makestore.cmake")

set(ZQ_SON_FROM "${ZQ_FROM}/son")
set(ZQ_SON_TO "${ZQ_TO}/son")
include("${CMAKE_CURRENT_LIST_DIR}/son/installvoice.cmake")
