# db/zovev.db of the program folder, made from db/schema.sql when it is missing.
# The check runs at every build (and at install) rather than as a file rule,
# so that a store holding games is never rebuilt because the schema changed.

find_program(ZQ_SQLITE3 sqlite3 REQUIRED)

set(ZQ_DB_SCHEMA "${CMAKE_CURRENT_SOURCE_DIR}/db/schema.sql")
set(ZQ_DB_SCRIPT "${CMAKE_CURRENT_SOURCE_DIR}/db/makestore.cmake")

add_custom_target(zq_assets_db
  COMMAND "${CMAKE_COMMAND}"
          "-DZQ_SQLITE3=${ZQ_SQLITE3}"
          "-DZQ_SCHEMA=${ZQ_DB_SCHEMA}"
          "-DZQ_DB=${ZQ_PROGRAM_DIR}/db/zovev.db"
          -P "${ZQ_DB_SCRIPT}"
  COMMENT "Checking db/zovev.db in the program folder"
  VERBATIM)
add_dependencies(zq_assets zq_assets_db)
