# Makes the store ZQ_DB from the schema ZQ_SCHEMA with the sqlite3 tool ZQ_SQLITE3,
# only when ZQ_DB does not exist yet: a store that holds games is never replaced.
# Run with cmake -P at every build, and included by the install step.

if(EXISTS "${ZQ_DB}")
  return()
endif()

get_filename_component(_zq_db_dir "${ZQ_DB}" DIRECTORY)
file(MAKE_DIRECTORY "${_zq_db_dir}")

# Built under another name and moved into place, so a failed run leaves no
# half-made store that later builds would take for a good one.
set(_zq_db_new "${ZQ_DB}.new")
file(REMOVE "${_zq_db_new}")
execute_process(
  COMMAND "${ZQ_SQLITE3}" -bail "${_zq_db_new}"
  INPUT_FILE "${ZQ_SCHEMA}"
  RESULT_VARIABLE _zq_result
  ERROR_VARIABLE _zq_error)
if(NOT _zq_result EQUAL 0)
  file(REMOVE "${_zq_db_new}")
  message(FATAL_ERROR "Could not make ${ZQ_DB} from ${ZQ_SCHEMA}: ${_zq_error}")
endif()
file(RENAME "${_zq_db_new}" "${ZQ_DB}")
message(STATUS "Made the store ${ZQ_DB}")
